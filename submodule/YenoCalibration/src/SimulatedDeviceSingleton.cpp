#include "SimulatedDevices.h"

#include "win32/Input.h"
#include "win32/Synch.h"

namespace YenoCalibration {
namespace {

constexpr DWORD WatchMilliseconds = 100;

} // namespace

template <typename Device>
std::atomic<Device*> SimulatedDeviceSingleton<Device>::existing_{nullptr};

template <typename Device>
SimulatedDeviceSingleton<Device>& SimulatedDeviceSingleton<Device>::Instance()
{
    static SimulatedDeviceSingleton singleton;
    return singleton;
}

template <typename Device> SimulatedDeviceSingleton<Device>::SimulatedDeviceSingleton()
{
    device.ReadDummyData();
    watcher = std::make_shared<std::thread>([this] { Watch(); });
    existing_ = &device;
}

template <typename Device> SimulatedDeviceSingleton<Device>::~SimulatedDeviceSingleton()
{
    existing_ = nullptr;
    running = false;
    watcher->join();
    device.CloseDevice();
}

template <typename Device> void SimulatedDeviceSingleton<Device>::Watch()
{
    // Attach and detach on the change from up to down, as the button does:
    // a mouse button held over many polls toggles once.
    bool wasDown = false;
    while (running) {
        const bool down = GetKeyState(VK_RBUTTON) < 0;
        if (down && !wasDown) device.ToggleConnection();
        wasDown = down;
        Sleep(WatchMilliseconds);
    }
}

template class SimulatedDeviceSingleton<I1_Device_>;
template class SimulatedDeviceSingleton<I1PRO3_Device_>;

} // namespace YenoCalibration
