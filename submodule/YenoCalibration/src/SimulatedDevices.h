// The two simulated instruments and their process-wide singletons.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "SimulatedDevice.h"

namespace YenoCalibration {

// One simulated instrument for the life of the process, with the thread that
// turns the right mouse button into attach and detach.
template <typename Device> class SimulatedDeviceSingleton
{
public:
    // Built on first use, by one thread while any other first user waits.
    // Throws the errors of settings.ini and the data files; no singleton
    // exists then and the next use tries again.
    static SimulatedDeviceSingleton& Instance();
    // The device when it is built and not yet destroyed at process exit,
    // else null. The handles that the SDK functions receive are checked
    // against it.
    static Device* Existing() { return existing_.load(); }

    // At process exit: stops the watcher, then closes the device.
    ~SimulatedDeviceSingleton();

    std::atomic<bool> running{true};
    std::shared_ptr<std::thread> watcher;
    Device device;

private:
    SimulatedDeviceSingleton();
    SimulatedDeviceSingleton(const SimulatedDeviceSingleton&) = delete;
    SimulatedDeviceSingleton& operator=(const SimulatedDeviceSingleton&) = delete;
    void Watch();

    static std::atomic<Device*> existing_;
};

class I1_Device_ : public SimulatedDevice<I1_Device_>
{
public:
    I1_Device_();
    static const SimulatedDeviceKind& Kind();
};

class I1PRO3_Device_ : public SimulatedDevice<I1PRO3_Device_>
{
public:
    I1PRO3_Device_();
    static const SimulatedDeviceKind& Kind();
};

using I1_DeviceSingleton = SimulatedDeviceSingleton<I1_Device_>;
using I1PRO3_DeviceSingleton = SimulatedDeviceSingleton<I1PRO3_Device_>;

// Both singletons are instantiated, with their members, in their own source.
extern template class SimulatedDeviceSingleton<I1_Device_>;
extern template class SimulatedDeviceSingleton<I1PRO3_Device_>;

} // namespace YenoCalibration
