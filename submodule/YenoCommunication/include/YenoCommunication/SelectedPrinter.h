#pragma once

#include <string>

namespace YenoCommunication {

// The printer that the printer list chose: its product name and the
// interface path to open. An empty path stands for the simulated printer.
struct SelectedPrinter
{
    std::wstring name;
    std::wstring devicePath;
};

} // namespace YenoCommunication
