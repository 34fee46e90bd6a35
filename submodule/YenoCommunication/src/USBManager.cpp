#include "YenoCommunication/USBManager.h"

#include "YenoCommonNative/IniFile.h"
#include "YenoCommunication/PrinterRecord.h"
#include "YenoCommunication/USBPrinterList.h"

namespace YenoCommunication {

USBManager::USBManager(const std::vector<std::wstring>& supportedModels)
    : supportedModels(supportedModels)
{
}

USBManager::~USBManager() = default;

std::wstring USBManager::Update()
{
    std::vector<PrinterRecord> records = USBPrinterList().Printers();
    const YenoCommonNative::IniFile settings(L"settings.ini");

    selectedPrinter.devicePath.clear();
    selectedPrinter.name.clear();

    if (settings.Read<int>(L"ACCESS", L"PRINTER_ACCESS") == 0) {
        PrinterRecord simulated;
        simulated.productName = settings.Read<std::wstring>(L"OFFLINE", L"PRODUCT_NAME");
        simulated.manufacturer = L"VORAN";
        records.insert(records.begin(), simulated);
    }

    // A fragment earlier in the list wins over a record earlier in the list.
    for (const auto& model : supportedModels) {
        for (const auto& record : records) {
            if (record.productName.find(model) == std::wstring::npos) continue;
            selectedPrinter.name = record.productName;
            selectedPrinter.devicePath = record.devicePath;
            return selectedPrinter.name;
        }
    }
    return selectedPrinter.name;
}

std::shared_ptr<Printer> USBManager::CreatePrinter(bool wrapMode)
{
    auto printer = std::make_shared<Printer>(wrapMode, selectedPrinter);
    printer->WaitUntilReady(100);
    return printer;
}

} // namespace YenoCommunication
