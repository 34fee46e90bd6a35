// The seventeen SDK functions of a simulated instrument, over the singleton
// of its kind. A handle other than the singleton's device (null before the
// first successful open, or anything after process exit has destroyed the
// singleton) is refused with 1, or 0 where the result is a count or status.
#pragma once

#include <cstdint>

#include "SimulatedDevices.h"

namespace YenoCalibration {

template <typename Device> struct SimulatedSdk
{
    using Handler = typename SimulatedDevice<Device>::EventHandler;

    static Device* Checked(Device* handle)
    {
        return handle != nullptr && handle == SimulatedDeviceSingleton<Device>::Existing()
                   ? handle
                   : nullptr;
    }

    static std::int32_t GetOption(Device* handle, const char* key, char* buffer,
                                  std::int32_t* bufferSize)
    {
        Device* device = Checked(handle);
        return device != nullptr ? device->GetOption(key, buffer, bufferSize) : 1;
    }
    static std::int32_t SetOption(Device* handle, const char* key, const char* value)
    {
        Device* device = Checked(handle);
        return device != nullptr ? device->SetOption(key, value) : 1;
    }
    static std::int32_t Calibrate(Device* handle) { return Checked(handle) != nullptr ? 0 : 1; }
    static std::int32_t TriggerMeasurement(Device* handle)
    {
        Device* device = Checked(handle);
        return device != nullptr ? device->TriggerMeasurement() : 1;
    }
    static std::int32_t GetTriStimulus(Device* handle, float* tristimulus, std::int32_t index)
    {
        Device* device = Checked(handle);
        return device != nullptr ? device->GetTriStimulus(tristimulus, index) : 1;
    }
    static std::int32_t GetGlobalOption(const char*, char*, std::int32_t*) { return 0; }
    static std::int32_t SetGlobalOption(const char*, const char*) { return 0; }
    static std::int32_t GetDevices(Device*** devices, std::int32_t* count)
    {
        if (devices == nullptr || count == nullptr) return 1;
        // Built once, with the singleton; a failed build is tried again.
        static Device* list[1] = {&SimulatedDeviceSingleton<Device>::Instance().device};
        *devices = list;
        *count = 1;
        return 0;
    }
    static std::int32_t CloseDevice(Device* handle)
    {
        Device* device = Checked(handle);
        return device != nullptr ? device->CloseDevice() : 1;
    }
    static std::int32_t OpenDevice(Device* handle)
    {
        Device* device = Checked(handle);
        return device != nullptr ? device->OpenDevice() : 1;
    }
    static std::int32_t GetConnectionStatus(Device* handle)
    {
        Device* device = Checked(handle);
        return device != nullptr ? device->ConnectionStatus() : 0;
    }
    static std::int32_t GetNumberOfAvailableSamples(Device* handle)
    {
        Device* device = Checked(handle);
        return device != nullptr ? device->GetNumberOfAvailableSamples() : 0;
    }
    static std::int32_t GetSpectrum(Device* handle, float* spectrum, std::int32_t index)
    {
        Device* device = Checked(handle);
        return device != nullptr ? device->GetSpectrum(spectrum, index) : 1;
    }
    static std::int32_t GetDensities(Device*, float*, std::int32_t*, std::int32_t) { return 0; }
    static std::int32_t GetDensity(Device*, float*, std::int32_t) { return 0; }
    static std::int32_t SetSubstrate(Device*, const float*) { return 0; }
    // A binding registers as it is built and withdraws (null) as it goes.
    static Handler RegisterDeviceEventHandler(Handler handler, void* context)
    {
        return SimulatedDeviceSingleton<Device>::Instance().device.RegisterDeviceEventHandler(
            handler, context);
    }
};

} // namespace YenoCalibration
