#include "YenoCommunication/DeviceInfo.h"

#include <cstddef>
#include <vector>

#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Error.h"

namespace YenoCommunication {
namespace {

constexpr const char* Function = "YenoCommunication::DeviceInfo::GetUSBInfo";

[[noreturn]] void Throw(const char* message, int line)
{
    throw YenoCommonNative::YenoRuntimeException(message, YenoCommonNative::YENO_ERROR_WIN32,
                                                 __FILE__, Function, line);
}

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

DeviceInfo::DeviceInfo(const GUID& interfaceClass) { GetUSBInfo(interfaceClass); }

void DeviceInfo::GetUSBInfo(const GUID& interfaceClass)
{
    HDEVINFO handle = SetupDiGetClassDevsW(&interfaceClass, nullptr, nullptr,
                                           DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (handle == INVALID_HANDLE_VALUE) Throw("SetupDiGetClassDevs ERROR", 72);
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
        if (size == 0) Throw("SetupDiGetDeviceRegistryProperty ERROR", 91);
        if (!ReadProperty(handle, device, SPDRP_DEVICEDESC, size, record.description)) {
            Throw("SetupDiGetDeviceRegistryProperty ERROR", 97);
        }
        size = 0;
        SetupDiGetDeviceRegistryPropertyW(handle, &device, SPDRP_DRIVER, nullptr, nullptr, 0,
                                          &size);
        if (!ReadProperty(handle, device, SPDRP_DRIVER, size, record.driverKey)) {
            Throw("SetupDiGetDeviceRegistryProperty ERROR", 110);
        }

        // The i-th interface of the set belongs to the i-th device.
        record.interfaceData.cbSize = sizeof record.interfaceData;
        if (!SetupDiEnumDeviceInterfaces(handle, nullptr, &interfaceClass, i,
                                         &record.interfaceData)) {
            Throw("SetupDiEnumDeviceInterfaces ERROR", 120);
        }
        size = 0;
        SetupDiGetDeviceInterfaceDetailW(handle, &record.interfaceData, nullptr, 0, &size, nullptr);
        if (size == 0) Throw("SetupDiGetDeviceInterfaceDetail ERROR", 131);
        std::vector<std::max_align_t> buffer(size / sizeof(std::max_align_t) + 1);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!SetupDiGetDeviceInterfaceDetailW(handle, &record.interfaceData, detail, size, nullptr,
                                              nullptr)) {
            Throw("SetupDiGetDeviceInterfaceDetail ERROR", 141);
        }
        record.devicePath = detail->DevicePath;
        push_back(std::move(record));
    }
    if (GetLastError() != ERROR_NO_MORE_ITEMS) Throw("SetupDiEnumDeviceInfo ERROR", 153);
}

} // namespace YenoCommunication
