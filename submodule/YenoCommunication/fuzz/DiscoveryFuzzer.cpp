// Feeds arbitrary sysfs attribute text to the USB discovery: a root hub with
// one device behind it, whose attributes come from the input, separated by
// "\n|\n" in this order: the device's descriptors, manufacturer, product,
// the printer interface's ieee1284_id and bInterfaceClass, the hub's
// maxchild. A field that is not there is a missing attribute. The walk must
// neither throw nor read outside its replies, a listed device must carry
// both strings and a count, and the device-ID request must stay inside the
// buffer it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "TestSupport/UsbFixture.h"
#include "YenoCommunication/DeviceInfo.h"
#include "YenoCommunication/USBPrinterList.h"
#include "YenoPlatform/PlatformControl.h"
#include "win32/File.h"
#include "win32/Synch.h"
#include "win32/Usb.h"

namespace {

std::vector<std::optional<std::string>> Fields(const std::string& input, std::size_t count)
{
    std::vector<std::optional<std::string>> fields(count);
    std::size_t start = 0;
    for (std::size_t i = 0; i < count && start <= input.size(); ++i) {
        const auto end = input.find("\n|\n", start);
        fields[i] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 3;
    }
    return fields;
}

struct Tree
{
    TestSupport::UsbFixture fixture;
    std::string hub;
    std::string device;
    int terminal = -1;

    Tree()
    {
        hub = fixture.AddRootHub(1, 1);
        TestSupport::UsbDeviceSpec spec;
        spec.manufacturer = "VORAN";
        spec.product = "Model";
        device = fixture.AddDevice(hub, 1, spec);
        // A pseudo-terminal stands in for the printer node; it does not
        // answer the driver's device-ID request, so the ID comes from sysfs.
        terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) std::abort();
        fixture.LinkLpNode(0, ptsname(terminal));
        YenoPlatform::SetDeviceReadWait(0);
    }
};

void CheckDeviceId(const std::wstring& path)
{
    HANDLE printer = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                 nullptr, OPEN_ALWAYS, 0, nullptr);
    if (printer == INVALID_HANDLE_VALUE) return;
    for (const DWORD size : {0u, 7u, 1024u}) {
        // An exactly sized buffer, so a write past it is caught.
        std::vector<char> id(size);
        DWORD returned = 0;
        if (DeviceIoControl(printer, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, id.data(), size,
                            &returned, nullptr) &&
            returned > size) {
            std::abort();
        }
    }
    CloseHandle(printer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Tree tree;
    const auto fields = Fields(std::string(reinterpret_cast<const char*>(data), size), 6);
    auto& fixture = tree.fixture;
    const std::string interface = tree.device + ":1.0";
    fixture.SetAttribute(tree.device, "descriptors", fields[0]);
    fixture.SetAttribute(tree.device, "manufacturer", fields[1]);
    fixture.SetAttribute(tree.device, "product", fields[2]);
    fixture.SetAttribute(interface, "ieee1284_id", fields[3]);
    fixture.SetAttribute(interface, "bInterfaceClass", fields[4]);
    fixture.SetAttribute(tree.hub, "maxchild", fields[5] ? fields[5] : std::string("1\n"));

    try {
        for (const auto& record : YenoCommunication::USBPrinterList().Printers()) {
            if (record.productName.empty() || record.manufacturer.empty() ||
                record.interfaceCount == 0 || record.devicePath.empty()) {
                std::abort();
            }
        }
        for (const auto& printer : YenoCommunication::DeviceInfo(GUID_DEVINTERFACE_USBPRINT)) {
            CheckDeviceId(printer.devicePath);
        }
    } catch (...) {
        std::abort();
    }
    return 0;
}
