#pragma once

#include <cstdint>
#include <string>

namespace YenoCommunication {

// One USB device found on a hub port, and an entry of the printer list.
struct PrinterRecord
{
    std::wstring devicePath; // empty for the simulated printer
    std::wstring productName;
    std::wstring manufacturer;
    std::int32_t interfaceCount = -1;
    std::uint16_t bcdDevice = 0;
};

} // namespace YenoCommunication
