#include "YenoCommunication/DeviceInfo.h"

#include <cstddef>
#include <vector>

#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Error.h"

namespace YenoCommunication {
namespace {

constexpr const char* Function = "YenoCommunication::DeviceInfo::GetUSBInfo";

using YenoCommonNative::ThrowWin32Error;

// A REG_SZ property read into a buffer of `size` bytes; the text up to its
// first NUL.
bool ReadProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property, DWORD size,
                  std::wstring& text)
{
    std::vector<BYTE> buffer(size + sizeof(wchar_t), 0);
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, nullptr, buffer.data(), size,
                                           nullptr)) {
        return false;
    }
    text = reinterpret_cast<const wchar_t*>(buffer.data());
    return true;
}

} // namespace

DeviceInfo::DeviceInfo(const GUID& interfaceClass)
{
    GetUSBInfo(interfaceClass);
}

void DeviceInfo::GetUSBInfo(const GUID& interfaceClass)
{
    HDEVINFO handle = SetupDiGetClassDevsW(&interfaceClass, nullptr, nullptr,
                                           DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (handle == INVALID_HANDLE_VALUE)
        ThrowWin32Error("SetupDiGetClassDevs ERROR", __FILE__, Function, 72);
    std::shared_ptr<void> set(handle, [](HDEVINFO s) { SetupDiDestroyDeviceInfoList(s); });

    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(handle, i, &device); ++i) {
        DeviceInterfaceRecord record;
        record.deviceInfoData = device;
        record.deviceInfoSet = set;

        DWORD size = 0;
        SetupDiGetDeviceRegistryPropertyW(handle, &device, SPDRP_DEVICEDESC, nullptr, nullptr, 0,
                                          &size);
        if (size == 0)
            ThrowWin32Error("SetupDiGetDeviceRegistryProperty ERROR", __FILE__, Function, 91);
        if (!ReadProperty(handle, device, SPDRP_DEVICEDESC, size, record.description)) {
            ThrowWin32Error("SetupDiGetDeviceRegistryProperty ERROR", __FILE__, Function, 97);
        }
        size = 0;
        SetupDiGetDeviceRegistryPropertyW(handle, &device, SPDRP_DRIVER, nullptr, nullptr, 0,
                                          &size);
        if (!ReadProperty(handle, device, SPDRP_DRIVER, size, record.driverKey)) {
            ThrowWin32Error("SetupDiGetDeviceRegistryProperty ERROR", __FILE__, Function, 110);
        }

        // The i-th interface of the set belongs to the i-th device.
        record.interfaceData.cbSize = sizeof record.interfaceData;
        if (!SetupDiEnumDeviceInterfaces(handle, nullptr, &interfaceClass, i,
                                         &record.interfaceData)) {
            ThrowWin32Error("SetupDiEnumDeviceInterfaces ERROR", __FILE__, Function, 120);
        }
        size = 0;
        SetupDiGetDeviceInterfaceDetailW(handle, &record.interfaceData, nullptr, 0, &size, nullptr);
        if (size == 0)
            ThrowWin32Error("SetupDiGetDeviceInterfaceDetail ERROR", __FILE__, Function, 131);
        std::vector<std::max_align_t> buffer(size / sizeof(std::max_align_t) + 1);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!SetupDiGetDeviceInterfaceDetailW(handle, &record.interfaceData, detail, size, nullptr,
                                              nullptr)) {
            ThrowWin32Error("SetupDiGetDeviceInterfaceDetail ERROR", __FILE__, Function, 141);
        }
        record.devicePath = detail->DevicePath;
        push_back(std::move(record));
    }
    if (GetLastError() != ERROR_NO_MORE_ITEMS)
        ThrowWin32Error("SetupDiEnumDeviceInfo ERROR", __FILE__, Function, 153);
}

} // namespace YenoCommunication
