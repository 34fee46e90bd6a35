#include <cstddef>
#include <cstring>
#include <vector>

#include "KernelObject.h"
#include "LastError.h"
#include "UsbTree.h"
#include "YenoPlatform/NativePath.h"
#include "win32/SetupApi.h"
#include "win32/Synch.h"

namespace YenoPlatform {
namespace {

// One device with its one interface of the set's class.
struct SetMember
{
    std::string entry;
    std::wstring description;
    std::wstring driverKey;
    std::wstring devicePath;
    DWORD devInst;
};

class DeviceInfoSet : public KernelObject
{
public:
    DeviceInfoSet(const GUID& interfaceClass, std::vector<SetMember> members)
        : interfaceClass_(interfaceClass), members_(std::move(members))
    {
    }
    const GUID& InterfaceClass() const { return interfaceClass_; }
    const std::vector<SetMember>& Members() const { return members_; }

private:
    GUID interfaceClass_;
    std::vector<SetMember> members_;
};

bool SameClass(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Texts of our own for what the device manager would show; never empty.
std::wstring DescriptionOf(const GUID& interfaceClass, const std::string& entry)
{
    if (SameClass(interfaceClass, GUID_DEVINTERFACE_USB_HUB)) {
        return entry.rfind("usb", 0) == 0 ? L"USB Root Hub" : L"Generic USB Hub";
    }
    if (SameClass(interfaceClass, GUID_DEVINTERFACE_USBPRINT)) return L"USB Printing Support";
    return Usb::InterfaceCountOf(entry) > 1 ? L"USB Composite Device" : L"USB Device";
}

std::vector<std::string> EntriesOfClass(const GUID& interfaceClass)
{
    std::vector<std::string> entries;
    for (const auto& device : Usb::Devices()) {
        if (SameClass(interfaceClass, GUID_DEVINTERFACE_USB_HUB)) {
            if (Usb::IsHub(device)) entries.push_back(device);
        } else if (SameClass(interfaceClass, GUID_DEVINTERFACE_USB_DEVICE)) {
            entries.push_back(device);
        } else if (SameClass(interfaceClass, GUID_DEVINTERFACE_USBPRINT)) {
            for (const auto& interface : Usb::InterfacesOf(device)) {
                if (Usb::PrinterNodeOf(interface)) entries.push_back(interface);
            }
        }
    }
    return entries;
}

// The member a caller's record stands for (Reserved holds its index + 1).
const SetMember* MemberOf(const DeviceInfoSet& set, ULONG_PTR reserved)
{
    if (reserved == 0 || reserved > set.Members().size()) return nullptr;
    return &set.Members()[reserved - 1];
}

} // namespace
} // namespace YenoPlatform

using namespace YenoPlatform;

HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND, DWORD flags)
{
    if (classGuid == nullptr || enumerator != nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    if ((flags & DIGCF_DEVICEINTERFACE) == 0 || (flags & DIGCF_ALLCLASSES) != 0) {
        return Fail(ERROR_INVALID_FLAGS, INVALID_HANDLE_VALUE);
    }
    std::vector<SetMember> members;
    for (const auto& entry : EntriesOfClass(*classGuid)) {
        std::wstring path = Usb::InterfacePath(*classGuid, entry);
        if (path.empty()) continue; // no readable identity: not a present device
        members.push_back(SetMember{entry, DescriptionOf(*classGuid, entry), WidePath(entry),
                                    std::move(path), Usb::DevInstOf(entry)});
    }
    SetLastError(ERROR_SUCCESS);
    return RegisterHandle(std::make_shared<DeviceInfoSet>(*classGuid, std::move(members)));
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD memberIndex, PSP_DEVINFO_DATA deviceInfoData)
{
    const auto object = LookUpHandleAs<DeviceInfoSet>(set);
    if (!object) return FALSE;
    if (deviceInfoData == nullptr || deviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
        return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
    }
    if (memberIndex >= object->Members().size()) return Fail(ERROR_NO_MORE_ITEMS, FALSE);
    deviceInfoData->ClassGuid = object->InterfaceClass();
    deviceInfoData->DevInst = object->Members()[memberIndex].devInst;
    deviceInfoData->Reserved = memberIndex + 1;
    return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO set, PSP_DEVINFO_DATA deviceInfoData,
                                       DWORD property, LPDWORD propertyRegDataType,
                                       BYTE* propertyBuffer, DWORD propertyBufferSize,
                                       LPDWORD requiredSize)
{
    const auto object = LookUpHandleAs<DeviceInfoSet>(set);
    if (!object) return FALSE;
    if (deviceInfoData == nullptr || deviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
        return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
    }
    const SetMember* member = MemberOf(*object, deviceInfoData->Reserved);
    if (member == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const std::wstring* value = nullptr;
    if (property == SPDRP_DEVICEDESC) value = &member->description;
    if (property == SPDRP_DRIVER) value = &member->driverKey;
    if (value == nullptr) return Fail(ERROR_INVALID_DATA, FALSE);
    const auto bytes = static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t));
    if (requiredSize != nullptr) *requiredSize = bytes;
    if (propertyRegDataType != nullptr) *propertyRegDataType = REG_SZ;
    if (propertyBuffer == nullptr || propertyBufferSize < bytes) {
        return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    }
    std::memcpy(propertyBuffer, value->c_str(), bytes);
    return TRUE;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA deviceInfoData,
                                 const GUID* interfaceClassGuid, DWORD memberIndex,
                                 PSP_DEVICE_INTERFACE_DATA deviceInterfaceData)
{
    const auto object = LookUpHandleAs<DeviceInfoSet>(set);
    if (!object) return FALSE;
    if (deviceInfoData != nullptr || interfaceClassGuid == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    if (deviceInterfaceData == nullptr ||
        deviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
    }
    if (!SameClass(*interfaceClassGuid, object->InterfaceClass()) ||
        memberIndex >= object->Members().size()) {
        return Fail(ERROR_NO_MORE_ITEMS, FALSE);
    }
    deviceInterfaceData->InterfaceClassGuid = object->InterfaceClass();
    deviceInterfaceData->Flags = SPINT_ACTIVE;
    deviceInterfaceData->Reserved = memberIndex + 1;
    return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA deviceInterfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailSize,
                                      LPDWORD requiredSize, PSP_DEVINFO_DATA deviceInfoData)
{
    const auto object = LookUpHandleAs<DeviceInfoSet>(set);
    if (!object) return FALSE;
    if (deviceInterfaceData == nullptr ||
        deviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
    }
    const SetMember* member = MemberOf(*object, deviceInterfaceData->Reserved);
    if (member == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const auto bytes = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) +
                                          (member->devicePath.size() + 1) * sizeof(WCHAR));
    if (requiredSize != nullptr) *requiredSize = bytes;
    if (detail == nullptr) {
        return Fail(detailSize == 0 ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_USER_BUFFER, FALSE);
    }
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
        return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
    }
    if (detailSize < bytes) return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    std::memcpy(detail->DevicePath, member->devicePath.c_str(),
                (member->devicePath.size() + 1) * sizeof(WCHAR));
    if (deviceInfoData != nullptr) {
        if (deviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
            return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
        }
        deviceInfoData->ClassGuid = object->InterfaceClass();
        deviceInfoData->DevInst = member->devInst;
        deviceInfoData->Reserved = deviceInterfaceData->Reserved;
    }
    return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set)
{
    if (!LookUpHandleAs<DeviceInfoSet>(set)) return FALSE;
    return CloseHandle(set);
}

CONFIGRET CM_Get_Parent(DEVINST* parent, DEVINST devInst, ULONG)
{
    if (parent == nullptr) return CR_INVALID_DEVNODE;
    *parent = 0;
    const auto entry = Usb::EntryOfDevInst(devInst);
    if (!entry) return CR_INVALID_DEVNODE;
    const std::string parentName = Usb::ParentName(*entry);
    if (parentName.empty()) return CR_NO_SUCH_DEVNODE;
    *parent = Usb::DevInstOf(parentName);
    return CR_SUCCESS;
}
