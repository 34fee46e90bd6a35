#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"

namespace TestSupport {

// One interface of a fixture device. A printer-class interface (class 07)
// with an lp number gets a usbmisc/lpN entry, as the usblp driver makes it.
struct UsbInterfaceSpec
{
    std::uint8_t interfaceClass = 0x07;
    std::optional<int> lpNumber;
    std::optional<std::string> ieee1284Id; // written with a trailing line feed
};

// One fixture device. A string that is not given has index 0 in the device
// descriptor and no file.
struct UsbDeviceSpec
{
    std::uint16_t vendorId = 0x1234;
    std::uint16_t productId = 0x0001;
    std::uint16_t bcdDevice = 0x0100;
    std::uint8_t deviceClass = 0x00;
    std::optional<std::string> manufacturer;
    std::optional<std::string> product;
    std::optional<std::string> serial;
    std::vector<UsbInterfaceSpec> interfaces{UsbInterfaceSpec{}};
};

// The maker's printer as the fixture buses hold it: one printer-class
// interface whose IEEE 1284 ID names the model `product`.
inline UsbDeviceSpec MakerPrinterSpec(const std::string& product, std::uint16_t productId)
{
    UsbDeviceSpec spec;
    spec.productId = productId;
    spec.manufacturer = "VORAN";
    spec.product = product;
    spec.interfaces = {
        UsbInterfaceSpec{0x07, 0, "MFG:VORAN;CMD:BDC;MDL:" + product + ";CLS:PRINTER;"}};
    return spec;
}

// A sysfs tree of USB hubs, devices and interfaces in a temporary folder, and
// a device root beside it, with YENO_SYSFS_ROOT and YENO_DEV_ROOT pointing at
// them for the life of the object. Entries are plain folders under
// sys/bus/usb/devices named as the kernel names them.
class UsbFixture
{
public:
    UsbFixture()
        : sysfs_(folder_ / "sys"), dev_(folder_ / "dev"), sysfsVariable_("YENO_SYSFS_ROOT", sysfs_),
          devVariable_("YENO_DEV_ROOT", dev_)
    {
        std::filesystem::create_directories(DevicesFolder());
        std::filesystem::create_directories(dev_ + "/usb");
    }
    UsbFixture(const UsbFixture&) = delete;
    UsbFixture& operator=(const UsbFixture&) = delete;

    const std::string& SysfsRoot() const { return sysfs_; }
    const std::string& DevRoot() const { return dev_; }
    std::string DevicesFolder() const { return sysfs_ + "/bus/usb/devices"; }

    // Root hub "usbB".
    std::string AddRootHub(int bus, int ports)
    {
        const std::string name = "usb" + std::to_string(bus);
        WriteHub(name, ports);
        return name;
    }

    // A hub on a port of another hub.
    std::string AddHub(const std::string& parent, int port, int ports)
    {
        const std::string name = ChildName(parent, port);
        WriteHub(name, ports);
        return name;
    }

    // A device on a port of a hub; its interfaces are "<name>:1.<i>".
    std::string AddDevice(const std::string& hub, int port, const UsbDeviceSpec& spec)
    {
        const std::string name = ChildName(hub, port);
        WriteDevice(name, spec);
        return name;
    }

    static std::string ChildName(const std::string& hub, int port)
    {
        if (hub.rfind("usb", 0) == 0) return hub.substr(3) + "-" + std::to_string(port);
        return hub + "." + std::to_string(port);
    }

    // Replaces (or, with no value, removes) one attribute of an entry.
    void SetAttribute(const std::string& entry, const std::string& attribute,
                      const std::optional<std::string>& bytes)
    {
        const std::string path = DevicesFolder() + "/" + entry + "/" + attribute;
        if (bytes) {
            folder_.Write("sys/bus/usb/devices/" + entry + "/" + attribute, *bytes);
        } else {
            std::filesystem::remove(path);
        }
    }
    std::string Attribute(const std::string& entry, const std::string& attribute) const
    {
        return TemporaryFolder::Read(DevicesFolder() + "/" + entry + "/" + attribute);
    }

    void Remove(const std::string& entry)
    {
        std::filesystem::remove_all(DevicesFolder() + "/" + entry);
    }

    // The node that the usblp driver would make for lpN.
    std::string LpNode(int number) const { return dev_ + "/usb/lp" + std::to_string(number); }
    // Puts a link to `target` (a pseudo-terminal standing in for the
    // printer, say) where the node lpN would be.
    void LinkLpNode(int number, const std::string& target)
    {
        std::filesystem::remove(LpNode(number));
        std::filesystem::create_symlink(target, LpNode(number));
    }

    // The descriptors file of a device: device descriptor, then the first
    // configuration with its interface descriptors.
    static std::string Descriptors(const UsbDeviceSpec& spec)
    {
        std::string bytes;
        auto put8 = [&bytes](unsigned value) { bytes.push_back(static_cast<char>(value & 0xFF)); };
        auto put16 = [&put8](unsigned value) {
            put8(value);
            put8(value >> 8);
        };
        put8(18);
        put8(1);
        put16(0x0200);
        put8(spec.deviceClass);
        put8(0);
        put8(0);
        put8(64);
        put16(spec.vendorId);
        put16(spec.productId);
        put16(spec.bcdDevice);
        put8(spec.manufacturer ? 1 : 0);
        put8(spec.product ? 2 : 0);
        put8(spec.serial ? 3 : 0);
        put8(1);
        const auto count = static_cast<unsigned>(spec.interfaces.size());
        put8(9);
        put8(2);
        put16(9 + 9 * count);
        put8(count);
        put8(1);
        put8(0);
        put8(0xC0);
        put8(1);
        for (unsigned i = 0; i < count; ++i) {
            put8(9);
            put8(4);
            put8(i);
            put8(0);
            put8(0);
            put8(spec.interfaces[i].interfaceClass);
            put8(0);
            put8(0);
            put8(0);
        }
        return bytes;
    }

private:
    static std::string Hex2(unsigned value)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%02x", value & 0xFF);
        return text;
    }

    void WriteHub(const std::string& name, int ports)
    {
        UsbDeviceSpec hub;
        hub.deviceClass = 0x09;
        hub.vendorId = 0x1d6b;
        hub.productId = 0x0002;
        hub.interfaces = {UsbInterfaceSpec{0x09, std::nullopt, std::nullopt}};
        WriteDevice(name, hub);
        SetAttribute(name, "maxchild", std::to_string(ports) + "\n");
    }

    void WriteDevice(const std::string& name, const UsbDeviceSpec& spec)
    {
        const std::string base = "sys/bus/usb/devices/" + name + "/";
        folder_.Write(base + "descriptors", Descriptors(spec));
        folder_.Write(base + "bDeviceClass", Hex2(spec.deviceClass) + "\n");
        folder_.Write(base + "bConfigurationValue", "1\n");
        folder_.Write(base + "speed", "480\n");
        if (spec.manufacturer) folder_.Write(base + "manufacturer", *spec.manufacturer + "\n");
        if (spec.product) folder_.Write(base + "product", *spec.product + "\n");
        if (spec.serial) folder_.Write(base + "serial", *spec.serial + "\n");
        for (std::size_t i = 0; i < spec.interfaces.size(); ++i) {
            const auto& interface = spec.interfaces[i];
            const std::string entry =
                "sys/bus/usb/devices/" + name + ":1." + std::to_string(i) + "/";
            folder_.Write(entry + "bInterfaceClass", Hex2(interface.interfaceClass) + "\n");
            folder_.Write(entry + "bInterfaceNumber", Hex2(static_cast<unsigned>(i)) + "\n");
            if (interface.lpNumber) {
                std::filesystem::create_directories(
                    folder_ / (entry + "usbmisc/lp" + std::to_string(*interface.lpNumber)));
            }
            if (interface.ieee1284Id)
                folder_.Write(entry + "ieee1284_id", *interface.ieee1284Id + "\n");
        }
    }

    TemporaryFolder folder_;
    std::string sysfs_;
    std::string dev_;
    ScopedEnvironmentVariable sysfsVariable_;
    ScopedEnvironmentVariable devVariable_;
};

} // namespace TestSupport
