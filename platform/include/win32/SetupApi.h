// Device enumeration through the setup API, for the three USB interface
// classes the system asks for: hubs, devices and printer-class interfaces.
// A device-information set is a snapshot of what sysfs (under
// YENO_SYSFS_ROOT, default /sys) shows when it is made.
#pragma once

#include "win32/Com.h"
#include "win32/Types.h"

// The device-interface classes the layer knows.
inline constexpr GUID GUID_DEVINTERFACE_USB_HUB = {
    0xF18A0E88, 0xC30C, 0x11D0, {0x88, 0x15, 0x00, 0xA0, 0xC9, 0x06, 0xBE, 0xD8}};
inline constexpr GUID GUID_DEVINTERFACE_USB_DEVICE = {
    0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
inline constexpr GUID GUID_DEVINTERFACE_USBPRINT = {
    0x28D78FAD, 0x5A12, 0x11D1, {0xAE, 0x5B, 0x00, 0x00, 0xF8, 0x03, 0xA8, 0xC2}};

using HDEVINFO = void*;
using DEVINST = DWORD;
using CONFIGRET = DWORD;

// Flags of SetupDiGetClassDevsW; the layer serves DIGCF_DEVICEINTERFACE
// sets, present devices only.
#define DIGCF_DEFAULT 0x00000001u
#define DIGCF_PRESENT 0x00000002u
#define DIGCF_ALLCLASSES 0x00000004u
#define DIGCF_PROFILE 0x00000008u
#define DIGCF_DEVICEINTERFACE 0x00000010u

// Registry properties of a device.
#define SPDRP_DEVICEDESC 0x00000000u
#define SPDRP_DRIVER 0x00000009u

#define REG_SZ 1u

#define CR_SUCCESS 0x00000000u
#define CR_INVALID_DEVNODE 0x00000005u
#define CR_NO_SUCH_DEVNODE 0x0000000Du

struct SP_DEVINFO_DATA
{
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

struct SP_DEVICE_INTERFACE_DATA
{
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    ULONG_PTR Reserved;
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;

#define SPINT_ACTIVE 0x00000001u

// cbSize is sizeof of this structure as this platform lays it out (the path
// is of wchar_t, 32 bits here).
struct SP_DEVICE_INTERFACE_DETAIL_DATA_W
{
    DWORD cbSize;
    WCHAR DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA_W = SP_DEVICE_INTERFACE_DETAIL_DATA_W*;

// The interfaces of one class (DIGCF_DEVICEINTERFACE required), each with
// its own device. No enumerator and no window are served. Failure gives
// INVALID_HANDLE_VALUE.
HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND parent, DWORD flags);
// The device at an index of the set; past the end: ERROR_NO_MORE_ITEMS.
BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD memberIndex, PSP_DEVINFO_DATA deviceInfoData);
// SPDRP_DEVICEDESC and SPDRP_DRIVER as REG_SZ (wide text with its NUL;
// sizes in bytes). A short buffer fails with ERROR_INSUFFICIENT_BUFFER and
// the size needed in *requiredSize.
BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO set, PSP_DEVINFO_DATA deviceInfoData,
                                       DWORD property, LPDWORD propertyRegDataType,
                                       BYTE* propertyBuffer, DWORD propertyBufferSize,
                                       LPDWORD requiredSize);
// The interface at an index of the set (no device filter is served).
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA deviceInfoData,
                                 const GUID* interfaceClassGuid, DWORD memberIndex,
                                 PSP_DEVICE_INTERFACE_DATA deviceInterfaceData);
// The interface's path. A short buffer (or none) fails with
// ERROR_INSUFFICIENT_BUFFER and the size needed in *requiredSize.
BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA deviceInterfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailSize,
                                      LPDWORD requiredSize, PSP_DEVINFO_DATA deviceInfoData);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);

// The device a device sits under: an interface's USB device, a device's hub.
// A root hub has none (CR_NO_SUCH_DEVNODE).
CONFIGRET CM_Get_Parent(DEVINST* parent, DEVINST devInst, ULONG flags);
