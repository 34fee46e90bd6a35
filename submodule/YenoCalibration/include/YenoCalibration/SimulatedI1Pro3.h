// The simulated i1Pro 3: the seventeen functions that take the place of the
// vendor library's in the binding's table when the host asks for no hardware.
// The instrument replays the data files named in settings.ini, attaches and
// detaches on the right mouse button and presses its button on the
// down-arrow key (GetKeyState).
#pragma once

#include <cstdint>

#include "YenoCalibration/EyeOnePro3API.h"

namespace YenoCalibration::SimulatedI1Pro3 {

I1PRO3_ResultType I1PRO3_GetOption(I1PRO3_DeviceHandle device, const char* key, char* buffer,
                                   std::int32_t* bufferSize);
I1PRO3_ResultType I1PRO3_SetOption(I1PRO3_DeviceHandle device, const char* key, const char* value);
I1PRO3_ResultType I1PRO3_Calibrate(I1PRO3_DeviceHandle device);
I1PRO3_ResultType I1PRO3_TriggerMeasurement(I1PRO3_DeviceHandle device);
I1PRO3_ResultType I1PRO3_GetTriStimulus(I1PRO3_DeviceHandle device, float* tristimulus,
                                        std::int32_t index);
I1PRO3_ResultType I1PRO3_GetGlobalOption(const char* key, char* buffer, std::int32_t* bufferSize);
I1PRO3_ResultType I1PRO3_SetGlobalOption(const char* key, const char* value);
I1PRO3_ResultType I1PRO3_GetDevices(I1PRO3_DeviceHandle** devices, std::int32_t* count);
I1PRO3_ResultType I1PRO3_CloseDevice(I1PRO3_DeviceHandle device);
I1PRO3_ResultType I1PRO3_OpenDevice(I1PRO3_DeviceHandle device);
std::int32_t I1PRO3_GetConnectionStatus(I1PRO3_DeviceHandle device);
std::int32_t I1PRO3_GetNumberOfAvailableSamples(I1PRO3_DeviceHandle device);
I1PRO3_ResultType I1PRO3_GetSpectrum(I1PRO3_DeviceHandle device, float* spectrum,
                                     std::int32_t index);
I1PRO3_ResultType I1PRO3_GetDensities(I1PRO3_DeviceHandle device, float* densities,
                                      std::int32_t* autoDensityIndex, std::int32_t index);
I1PRO3_ResultType I1PRO3_GetDensity(I1PRO3_DeviceHandle device, float* density, std::int32_t index);
I1PRO3_ResultType I1PRO3_SetSubstrate(I1PRO3_DeviceHandle device, const float* substrateSpectrum);
I1PRO3_DeviceEventHandler I1PRO3_RegisterDeviceEventHandler(I1PRO3_DeviceEventHandler handler,
                                                            void* context);

} // namespace YenoCalibration::SimulatedI1Pro3
