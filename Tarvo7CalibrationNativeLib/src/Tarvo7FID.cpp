#include "Tarvo7CalibrationNativeLib/Tarvo7FID.h"

#include "YenoCommonNative/IniFile.h"

namespace Tarvo7CalibrationNativeLib {

Tarvo7FID::Tarvo7FID(std::shared_ptr<YenoCommunication::FACommand> command)
    : FID(std::pair<int, int>(-1, -1))
{
    const YenoCommonNative::IniFile settings(L"settings.ini");
    if (settings.Read<int>(L"ACCESS", L"printer_access") != 0) {
        ReadFromPrinter(command);
    } else {
        f1m_ = settings.Read<int>(L"FID", L"F1M");
        f2m_ = settings.Read<int>(L"FID", L"F2M");
    }
}

Tarvo7FID::Tarvo7FID(const std::wstring& path) : FID(path) {}

void Tarvo7FID::ReadFromPrinter(std::shared_ptr<YenoCommunication::FACommand>& command)
{
    f1m_ = command->ReadFlashRom(F1MAddress);
    f2m_ = command->ReadFlashRom(F2MAddress);
}

} // namespace Tarvo7CalibrationNativeLib
