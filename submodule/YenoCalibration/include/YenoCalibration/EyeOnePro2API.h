#pragma once

#include <cstdint>

namespace YenoCalibration {

// The instrument as the i1Pro 2 run-time library hands it out. To the vendor
// library it is opaque; the simulated i1Pro 2 defines the class.
class I1_Device_;

using I1_DeviceHandle = I1_Device_*;
// 0 is success wherever a result is tested.
using I1_ResultType = std::int32_t;

inline constexpr I1_ResultType I1_OK = 0;
// I1_OpenDevice: the instrument is already open; nothing changes.
inline constexpr I1_ResultType I1_DEVICE_ALREADY_OPEN = 20;

// SDK device-event codes passed to the registered handler.
inline constexpr std::int32_t I1_EVENT_BUTTON_PRESSED = 1;
inline constexpr std::int32_t I1_EVENT_DEVICE_ATTACHED = 17;
inline constexpr std::int32_t I1_EVENT_DEVICE_DETACHED = 18;

// The buffer that I1_GetOption fills, terminator included.
inline constexpr std::int32_t I1_OPTION_BUFFER_SIZE = 1024;

// Sizes of what I1_GetSpectrum and I1_GetTriStimulus write.
inline constexpr int I1_SPECTRUM_BANDS = 36;
inline constexpr int I1_TRISTIMULUS_VALUES = 3;

extern "C" {
// The handler that the library calls from a thread of its own: device,
// event code and the context given at registration.
using I1_DeviceEventHandler = void (*)(I1_DeviceHandle device, std::int32_t event, void* context);

using I1_GetOptionFunc = I1_ResultType (*)(I1_DeviceHandle device, const char* key, char* buffer,
                                           std::int32_t* bufferSize);
using I1_SetOptionFunc = I1_ResultType (*)(I1_DeviceHandle device, const char* key,
                                           const char* value);
using I1_CalibrateFunc = I1_ResultType (*)(I1_DeviceHandle device);
using I1_TriggerMeasurementFunc = I1_ResultType (*)(I1_DeviceHandle device);
// Writes 3 floats of the sample `index` (from 0) in the colour space that
// the option "ColorSpaceDescription.Type" names.
using I1_GetTriStimulusFunc = I1_ResultType (*)(I1_DeviceHandle device, float* tristimulus,
                                                std::int32_t index);
using I1_GetGlobalOptionFunc = I1_ResultType (*)(const char* key, char* buffer,
                                                 std::int32_t* bufferSize);
using I1_SetGlobalOptionFunc = I1_ResultType (*)(const char* key, const char* value);
// Points *devices at an array of *count handles owned by the library.
using I1_GetDevicesFunc = I1_ResultType (*)(I1_DeviceHandle** devices, std::int32_t* count);
using I1_CloseDeviceFunc = I1_ResultType (*)(I1_DeviceHandle device);
using I1_OpenDeviceFunc = I1_ResultType (*)(I1_DeviceHandle device);
// 0 never opened, 1 closed, 3 open.
using I1_GetConnectionStatusFunc = std::int32_t (*)(I1_DeviceHandle device);
using I1_GetNumberOfAvailableSamplesFunc = std::int32_t (*)(I1_DeviceHandle device);
// Writes 36 floats of the sample `index`.
using I1_GetSpectrumFunc = I1_ResultType (*)(I1_DeviceHandle device, float* spectrum,
                                             std::int32_t index);
using I1_GetDensitiesFunc = I1_ResultType (*)(I1_DeviceHandle device, float* densities,
                                              std::int32_t* autoDensityIndex, std::int32_t index);
using I1_GetDensityFunc = I1_ResultType (*)(I1_DeviceHandle device, float* density,
                                            std::int32_t index);
using I1_SetSubstrateFunc = I1_ResultType (*)(I1_DeviceHandle device,
                                              const float* substrateSpectrum);
// Returns the handler it was given.
using I1_RegisterDeviceEventHandlerFunc = I1_DeviceEventHandler (*)(I1_DeviceEventHandler handler,
                                                                    void* context);
}

// The seventeen functions of the i1Pro 2 library, in the order in which they
// are bound. The library exports them under these names; the simulated
// i1Pro 2 declares functions of the same types and names in namespace
// YenoCalibration::SimulatedI1Pro2 (YenoCalibration/SimulatedI1Pro2.h), and
// the binding's SetDummyAPI takes them from there.
struct EyeOnePro2API
{
    I1_GetOptionFunc I1_GetOption;
    I1_SetOptionFunc I1_SetOption;
    I1_CalibrateFunc I1_Calibrate;
    I1_TriggerMeasurementFunc I1_TriggerMeasurement;
    I1_GetTriStimulusFunc I1_GetTriStimulus;
    I1_GetGlobalOptionFunc I1_GetGlobalOption;
    I1_SetGlobalOptionFunc I1_SetGlobalOption;
    I1_GetDevicesFunc I1_GetDevices;
    I1_CloseDeviceFunc I1_CloseDevice;
    I1_OpenDeviceFunc I1_OpenDevice;
    I1_GetConnectionStatusFunc I1_GetConnectionStatus;
    I1_GetNumberOfAvailableSamplesFunc I1_GetNumberOfAvailableSamples;
    I1_GetSpectrumFunc I1_GetSpectrum;
    I1_GetDensitiesFunc I1_GetDensities;
    I1_GetDensityFunc I1_GetDensity;
    I1_SetSubstrateFunc I1_SetSubstrate;
    I1_RegisterDeviceEventHandlerFunc I1_RegisterDeviceEventHandler;
};

} // namespace YenoCalibration
