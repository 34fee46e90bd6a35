#pragma once

#include <string>

#include "YenoCommunication/SelectedPrinter.h"
#include "win32/Types.h"

namespace YenoCommunication {

// Opens the printer's USB printer-class interface and checks that its
// device ID names this printer's model. Throws, with no handle left open,
// when either fails.
HANDLE OpenPrinterDevice(const SelectedPrinter& printer);

// Opens the one maker printer on the bus and gives its product name.
HANDLE OpenSingleMakerPrinter(std::wstring& productName);

} // namespace YenoCommunication
