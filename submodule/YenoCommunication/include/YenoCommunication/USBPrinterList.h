#pragma once

#include <string>
#include <vector>

#include "YenoCommunication/DeviceInfo.h"
#include "YenoCommunication/PrinterRecord.h"
#include "win32/Types.h"

namespace YenoCommunication {

// The USB devices on every port of every hub, with their strings read from
// the devices' own descriptors, in discovery order. The constructor does the
// whole walk; a failing port is left out, a failing enumeration throws.
class USBPrinterList
{
public:
    USBPrinterList();

    std::vector<PrinterRecord> Printers() const { return printers_; }

private:
    void ReadPort(HANDLE hub, unsigned long port, const DeviceInfo& devices);

    std::vector<std::wstring> hubPaths_;
    std::vector<PrinterRecord> printers_;
};

} // namespace YenoCommunication
