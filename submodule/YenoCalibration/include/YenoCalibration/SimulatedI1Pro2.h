// The simulated i1Pro 2: the seventeen functions that take the place of the
// vendor library's in the binding's table when the host asks for no hardware.
// The instrument replays the data files named in settings.ini, attaches and
// detaches on the right mouse button and presses its button on the
// down-arrow key (GetKeyState).
#pragma once

#include <cstdint>

#include "YenoCalibration/EyeOnePro2API.h"

namespace YenoCalibration::SimulatedI1Pro2 {

I1_ResultType I1_GetOption(I1_DeviceHandle device, const char* key, char* buffer,
                           std::int32_t* bufferSize);
I1_ResultType I1_SetOption(I1_DeviceHandle device, const char* key, const char* value);
I1_ResultType I1_Calibrate(I1_DeviceHandle device);
I1_ResultType I1_TriggerMeasurement(I1_DeviceHandle device);
I1_ResultType I1_GetTriStimulus(I1_DeviceHandle device, float* tristimulus, std::int32_t index);
I1_ResultType I1_GetGlobalOption(const char* key, char* buffer, std::int32_t* bufferSize);
I1_ResultType I1_SetGlobalOption(const char* key, const char* value);
I1_ResultType I1_GetDevices(I1_DeviceHandle** devices, std::int32_t* count);
I1_ResultType I1_CloseDevice(I1_DeviceHandle device);
I1_ResultType I1_OpenDevice(I1_DeviceHandle device);
std::int32_t I1_GetConnectionStatus(I1_DeviceHandle device);
std::int32_t I1_GetNumberOfAvailableSamples(I1_DeviceHandle device);
I1_ResultType I1_GetSpectrum(I1_DeviceHandle device, float* spectrum, std::int32_t index);
I1_ResultType I1_GetDensities(I1_DeviceHandle device, float* densities,
                              std::int32_t* autoDensityIndex, std::int32_t index);
I1_ResultType I1_GetDensity(I1_DeviceHandle device, float* density, std::int32_t index);
I1_ResultType I1_SetSubstrate(I1_DeviceHandle device, const float* substrateSpectrum);
I1_DeviceEventHandler I1_RegisterDeviceEventHandler(I1_DeviceEventHandler handler, void* context);

} // namespace YenoCalibration::SimulatedI1Pro2
