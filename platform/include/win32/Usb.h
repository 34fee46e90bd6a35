// Device requests: the USB hub driver's node requests and the printer-class
// driver's device-ID request. The structures are laid out byte for byte as
// the drivers give them (packed, no padding).
#pragma once

#include "win32/File.h"
#include "win32/Types.h"

#define IOCTL_USB_GET_NODE_INFORMATION 0x00220408u
#define IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION 0x00220410u
#define IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME 0x00220420u
#define IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX 0x00220448u
// The parallel-port class request that the printer-class driver answers
// with the IEEE 1284 device ID as NUL-terminated text.
#define IOCTL_PAR_QUERY_DEVICE_ID 0x0016000Cu

#define USB_DEVICE_DESCRIPTOR_TYPE 0x01u
#define USB_CONFIGURATION_DESCRIPTOR_TYPE 0x02u
#define USB_STRING_DESCRIPTOR_TYPE 0x03u
#define USB_HUB_DESCRIPTOR_TYPE 0x29u

enum USB_HUB_NODE : std::int32_t { UsbHub = 0, UsbMIParent = 1 };
enum USB_CONNECTION_STATUS : std::int32_t {
    NoDeviceConnected = 0,
    DeviceConnected = 1,
    DeviceFailedEnumeration = 2,
};
enum USB_DEVICE_SPEED : std::uint8_t { UsbLowSpeed = 0, UsbFullSpeed, UsbHighSpeed, UsbSuperSpeed };

#pragma pack(push, 1)

struct USB_DEVICE_DESCRIPTOR
{
    UCHAR bLength;
    UCHAR bDescriptorType;
    USHORT bcdUSB;
    UCHAR bDeviceClass;
    UCHAR bDeviceSubClass;
    UCHAR bDeviceProtocol;
    UCHAR bMaxPacketSize0;
    USHORT idVendor;
    USHORT idProduct;
    USHORT bcdDevice;
    UCHAR iManufacturer;
    UCHAR iProduct;
    UCHAR iSerialNumber;
    UCHAR bNumConfigurations;
};

struct USB_CONFIGURATION_DESCRIPTOR
{
    UCHAR bLength;
    UCHAR bDescriptorType;
    USHORT wTotalLength;
    UCHAR bNumInterfaces;
    UCHAR bConfigurationValue;
    UCHAR iConfiguration;
    UCHAR bmAttributes;
    UCHAR MaxPower;
};

struct USB_HUB_DESCRIPTOR
{
    UCHAR bDescriptorLength;
    UCHAR bDescriptorType;
    UCHAR bNumberOfPorts;
    USHORT wHubCharacteristics;
    UCHAR bPowerOnToPowerGood;
    UCHAR bHubControlCurrent;
    UCHAR bRemoveAndPowerMask[64];
};

struct USB_HUB_INFORMATION
{
    USB_HUB_DESCRIPTOR HubDescriptor;
    UCHAR HubIsBusPowered;
};

struct USB_MI_PARENT_INFORMATION
{
    ULONG NumberOfInterfaces;
};

struct USB_NODE_INFORMATION
{
    USB_HUB_NODE NodeType;
    union {
        USB_HUB_INFORMATION HubInformation;
        USB_MI_PARENT_INFORMATION MiParentInformation;
    } u;
};

struct USB_ENDPOINT_DESCRIPTOR
{
    UCHAR bLength;
    UCHAR bDescriptorType;
    UCHAR bEndpointAddress;
    UCHAR bmAttributes;
    USHORT wMaxPacketSize;
    UCHAR bInterval;
};

struct USB_PIPE_INFO
{
    USB_ENDPOINT_DESCRIPTOR EndpointDescriptor;
    ULONG ScheduleOffset;
};

struct USB_NODE_CONNECTION_INFORMATION_EX
{
    ULONG ConnectionIndex;
    USB_DEVICE_DESCRIPTOR DeviceDescriptor;
    UCHAR CurrentConfigurationValue;
    UCHAR Speed;
    UCHAR DeviceIsHub;
    USHORT DeviceAddress;
    ULONG NumberOfOpenPipes;
    USB_CONNECTION_STATUS ConnectionStatus;
    USB_PIPE_INFO PipeList[1];
};

// The hub driver names keys in UTF-16, as it gives every text.
struct USB_NODE_CONNECTION_DRIVERKEY_NAME
{
    ULONG ConnectionIndex;
    ULONG ActualLength;
    char16_t DriverKeyName[1];
};

struct USB_DESCRIPTOR_REQUEST
{
    ULONG ConnectionIndex;
    struct
    {
        UCHAR bmRequest;
        UCHAR bRequest;
        USHORT wValue;
        USHORT wIndex;
        USHORT wLength;
    } SetupPacket;
    UCHAR Data[1];
};

#pragma pack(pop)

static_assert(sizeof(USB_NODE_INFORMATION) == 76);
static_assert(sizeof(USB_NODE_CONNECTION_INFORMATION_EX) - sizeof(USB_PIPE_INFO) == 35);
static_assert(sizeof(USB_NODE_CONNECTION_DRIVERKEY_NAME) == 10);
static_assert(sizeof(USB_DESCRIPTOR_REQUEST) - 1 == 12);

// Served on the handles that CreateFileW gives for hub paths (the four hub
// requests) and for printer paths (IOCTL_PAR_QUERY_DEVICE_ID). Synchronous
// only: a non-null OVERLAPPED is refused.
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                     LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned,
                     LPOVERLAPPED overlapped);
