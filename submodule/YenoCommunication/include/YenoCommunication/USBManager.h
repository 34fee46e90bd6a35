#pragma once

#include <memory>
#include <string>
#include <vector>

#include "YenoCommunication/Printer.h"
#include "YenoCommunication/SelectedPrinter.h"

namespace YenoCommunication {

// Decides which printer the system works with: the first device whose
// product name holds one of the supported fragments, tried in priority
// order, with the simulated printer of settings.ini in front of the USB
// devices when it is asked for. Both libraries call into one object of this
// class, so its layout is the same in both.
class USBManager
{
public:
    explicit USBManager(const std::vector<std::wstring>& supportedModels);
    ~USBManager();

    // Enumerates again, selects, and returns the selected name ("" for none).
    std::wstring Update();

    // A ready channel to the printer the last Update selected.
    std::shared_ptr<Printer> CreatePrinter(bool wrapMode);

private:
    std::vector<std::wstring> supportedModels;
    SelectedPrinter selectedPrinter;
};

} // namespace YenoCommunication
