#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win32/SetupApi.h"

namespace YenoCommunication {

// One present device interface of one class, with the device it belongs to.
// Copies share the device-information set; the last one destroys it.
struct DeviceInterfaceRecord
{
    std::wstring description;
    std::wstring driverKey;
    std::wstring devicePath;
    SP_DEVINFO_DATA deviceInfoData{};
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    std::shared_ptr<void> deviceInfoSet;
};

// All present interfaces of one interface class.
class DeviceInfo : public std::vector<DeviceInterfaceRecord>
{
public:
    explicit DeviceInfo(const GUID& interfaceClass);

    std::vector<DeviceInterfaceRecord> Records() const { return *this; }

private:
    void GetUSBInfo(const GUID& interfaceClass);
};

} // namespace YenoCommunication
