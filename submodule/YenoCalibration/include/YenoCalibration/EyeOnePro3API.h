#pragma once

#include <cstdint>

namespace YenoCalibration {

// The instrument as the i1Pro 3 run-time library hands it out. To the vendor
// library it is opaque; the simulated i1Pro 3 defines the class.
class I1PRO3_Device_;

using I1PRO3_DeviceHandle = I1PRO3_Device_*;
// 0 is success wherever a result is tested.
using I1PRO3_ResultType = std::int32_t;

inline constexpr I1PRO3_ResultType I1PRO3_OK = 0;
// I1PRO3_OpenDevice: the instrument is already open; nothing changes.
inline constexpr I1PRO3_ResultType I1PRO3_DEVICE_ALREADY_OPEN = 20;

// SDK device-event codes passed to the registered handler.
inline constexpr std::int32_t I1PRO3_EVENT_BUTTON_PRESSED = 1;
inline constexpr std::int32_t I1PRO3_EVENT_DEVICE_ATTACHED = 17;
inline constexpr std::int32_t I1PRO3_EVENT_DEVICE_DETACHED = 18;

// The buffer that I1PRO3_GetOption fills, terminator included.
inline constexpr std::int32_t I1PRO3_OPTION_BUFFER_SIZE = 1024;

// Sizes of what I1PRO3_GetSpectrum and I1PRO3_GetTriStimulus write.
inline constexpr int I1PRO3_SPECTRUM_BANDS = 36;
inline constexpr int I1PRO3_TRISTIMULUS_VALUES = 3;

extern "C" {
// The handler that the library calls from a thread of its own: device,
// event code and the context given at registration.
using I1PRO3_DeviceEventHandler = void (*)(I1PRO3_DeviceHandle device, std::int32_t event,
                                           void* context);

using I1PRO3_GetOptionFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device, const char* key,
                                                   char* buffer, std::int32_t* bufferSize);
using I1PRO3_SetOptionFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device, const char* key,
                                                   const char* value);
using I1PRO3_CalibrateFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device);
using I1PRO3_TriggerMeasurementFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device);
// Writes 3 floats of the sample `index` (from 0) in the colour space that
// the option "ColorSpaceDescription.Type" names.
using I1PRO3_GetTriStimulusFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device,
                                                        float* tristimulus, std::int32_t index);
using I1PRO3_GetGlobalOptionFunc = I1PRO3_ResultType (*)(const char* key, char* buffer,
                                                         std::int32_t* bufferSize);
using I1PRO3_SetGlobalOptionFunc = I1PRO3_ResultType (*)(const char* key, const char* value);
// Points *devices at an array of *count handles owned by the library.
using I1PRO3_GetDevicesFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle** devices,
                                                    std::int32_t* count);
using I1PRO3_CloseDeviceFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device);
using I1PRO3_OpenDeviceFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device);
// 0 never opened, 1 closed, 3 open.
using I1PRO3_GetConnectionStatusFunc = std::int32_t (*)(I1PRO3_DeviceHandle device);
using I1PRO3_GetNumberOfAvailableSamplesFunc = std::int32_t (*)(I1PRO3_DeviceHandle device);
// Writes 36 floats of the sample `index`.
using I1PRO3_GetSpectrumFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device, float* spectrum,
                                                     std::int32_t index);
using I1PRO3_GetDensitiesFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device, float* densities,
                                                      std::int32_t* autoDensityIndex,
                                                      std::int32_t index);
using I1PRO3_GetDensityFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device, float* density,
                                                    std::int32_t index);
using I1PRO3_SetSubstrateFunc = I1PRO3_ResultType (*)(I1PRO3_DeviceHandle device,
                                                      const float* substrateSpectrum);
// Returns the handler it was given.
using I1PRO3_RegisterDeviceEventHandlerFunc =
    I1PRO3_DeviceEventHandler (*)(I1PRO3_DeviceEventHandler handler, void* context);
}

// The seventeen functions of the i1Pro 3 library, in the order in which they
// are bound. The library exports them under these names; the simulated
// i1Pro 3 declares functions of the same types and names in namespace
// YenoCalibration::SimulatedI1Pro3 (YenoCalibration/SimulatedI1Pro3.h), and
// the binding's SetDummyAPI takes them from there.
struct EyeOnePro3API
{
    I1PRO3_GetOptionFunc I1PRO3_GetOption;
    I1PRO3_SetOptionFunc I1PRO3_SetOption;
    I1PRO3_CalibrateFunc I1PRO3_Calibrate;
    I1PRO3_TriggerMeasurementFunc I1PRO3_TriggerMeasurement;
    I1PRO3_GetTriStimulusFunc I1PRO3_GetTriStimulus;
    I1PRO3_GetGlobalOptionFunc I1PRO3_GetGlobalOption;
    I1PRO3_SetGlobalOptionFunc I1PRO3_SetGlobalOption;
    I1PRO3_GetDevicesFunc I1PRO3_GetDevices;
    I1PRO3_CloseDeviceFunc I1PRO3_CloseDevice;
    I1PRO3_OpenDeviceFunc I1PRO3_OpenDevice;
    I1PRO3_GetConnectionStatusFunc I1PRO3_GetConnectionStatus;
    I1PRO3_GetNumberOfAvailableSamplesFunc I1PRO3_GetNumberOfAvailableSamples;
    I1PRO3_GetSpectrumFunc I1PRO3_GetSpectrum;
    I1PRO3_GetDensitiesFunc I1PRO3_GetDensities;
    I1PRO3_GetDensityFunc I1PRO3_GetDensity;
    I1PRO3_SetSubstrateFunc I1PRO3_SetSubstrate;
    I1PRO3_RegisterDeviceEventHandlerFunc I1PRO3_RegisterDeviceEventHandler;
};

} // namespace YenoCalibration
