#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"

#include <algorithm>
#include <cwchar>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "YenoCommonNative/Directory.h"
#include "YenoCommonNative/NativeFile.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoCommunication/Printer.h"
#include "YenoCommunication/RemoteModeGuard.h"
#include "YenoCommunication/USBManager.h"
#include "YenoPlatform/Utf16Units.h"
#include "win32/File.h"
#include "win32/Path.h"
#include "win32/Synch.h"
#include "win32/Time.h"

namespace Tarvo7DRIMNative {
namespace {

constexpr const char* Source = "Tarvo7DRIMNative/src/Tarvo7DRIMManagerNative";
constexpr std::size_t ChartFileCount = 14;

using YenoCommonNative::ThrowYenoError;

// The manager's pauses, and the intervals at which it polls the printer
// until it reports ready, in milliseconds.
constexpr DWORD HeadCleaningPause = 20000; // the printer cleans before it answers again
constexpr DWORD NozzleCheckPause = 5000;   // the pattern prints in remote mode
constexpr int LongReadyInterval = 500;     // after head cleaning and after a chart
constexpr int ReadyInterval = 100;         // after the nozzle check and its form feed

// The bytes of a whole file, and whether it was read whole: its size comes
// as the low 32 bits, so a file of 4 GiB or more would be read cut short.
bool ReadWhole(YenoCommonNative::NativeFile& file, std::vector<std::uint8_t>& bytes)
{
    bytes.resize(file.Size());
    bytes.resize(file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    std::uint8_t next = 0;
    return file.Read(&next, 1) == 0;
}

} // namespace

Tarvo7DRIMManagerNative::Tarvo7DRIMManagerNative(YenoCommunication::USBManager* usbManager,
                                                 YenoCalibration::EyeOneProManager* eyeOneManager)
    : wrapMode_(false), usbManager_(usbManager), eyeOneManager_(eyeOneManager)
{
    if (!PathFileExistsW(L"./log") && !CreateDirectoryW(L"./log", nullptr)) {
        ThrowYenoError("Can not Create Log Folder", YenoCommonNative::YENO_ERROR_OPERATION, Source,
                       "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::Tarvo7DRIMManagerNative", 70);
    }
}

std::shared_ptr<YenoCommunication::Printer> Tarvo7DRIMManagerNative::AcquirePrinter()
{
    return usbManager_->CreatePrinter(wrapMode_);
}

void Tarvo7DRIMManagerNative::HeadCleanning(int level, std::array<bool, 6> heads)
{
    const auto printer = AcquirePrinter();
    const auto command = std::make_shared<CalibrationNativeLib::Tarvo7FACommand>(printer);
    command->HeadCleanning(level, heads);
    Sleep(HeadCleaningPause);
    printer->WaitUntilReady(LongReadyInterval);
}

void Tarvo7DRIMManagerNative::PrintNozzleCheckPattern()
{
    const auto printer = AcquirePrinter();
    if (!CheckMedia(printer)) {
        ThrowYenoError("Media is not inserted.", YenoCommonNative::YENO_ERROR_OPERATION, Source,
                       "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::PrintNozzleCheckPattern", 109);
    }
    {
        // The leave sequence goes out on every way out of this block.
        const YenoCommunication::RemoteModeGuard remoteMode(printer);
        static const std::uint8_t nozzleCheck[] = {'N', 'C', 0x02, 0x00, 0x00, 0x00};
        printer->SendData(nozzleCheck, sizeof nozzleCheck);
        Sleep(NozzleCheckPause);
    }
    printer->WaitUntilReady(ReadyInterval);
    static const std::uint8_t formFeed[] = {0x0C};
    printer->SendData(formFeed, sizeof formFeed);
    printer->WaitUntilReady(ReadyInterval);
}

void Tarvo7DRIMManagerNative::PrintCalibrationChart(int chart)
{
    static constexpr const char* Function =
        "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::PrintCalibrationChart";
    const auto printer = AcquirePrinter();

    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t date[128] = {};
    std::swprintf(date, 128, L"Date:%d/%02d/%02d %02d:%02d", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute);
    printer->SendCommand(date);

    const std::wstring folder =
        chart == 0 ? L"./resource/prnFile/011_RNX1" : L"./resource/prnFile/012_RNX5";
    std::vector<std::wstring> files = YenoCommonNative::Directory::GetFiles(folder, L"*.prn");
    if (files.empty() || files.size() != ChartFileCount) {
        ThrowYenoError("can not find prn file", YenoCommonNative::YENO_ERROR_ARRANGE_TABLE, Source,
                       Function, 154);
    }
    std::sort(files.begin(), files.end(), [](const std::wstring& a, const std::wstring& b) {
        // Ordinal order of UTF-16 code units, as the file names sort on
        // the printer's host: a character past U+FFFF sorts by its
        // surrogate pair.
        return YenoPlatform::Utf16Units(a) < YenoPlatform::Utf16Units(b);
    });

    if (!CheckMedia(printer)) {
        ThrowYenoError("Media is not inserted.", YenoCommonNative::YENO_ERROR_OPERATION, Source,
                       Function, 164);
    }
    for (const std::wstring& path : files) {
        YenoCommonNative::NativeFile file(FILE_ATTRIBUTE_NORMAL);
        file.Open(path);
        std::vector<std::uint8_t> bytes;
        if (!ReadWhole(file, bytes)) {
            // A print file goes out whole or not at all.
            const std::string message = "can not send prn file of 4 GiB or more: " +
                                        YenoCommonNative::NativeString::WSTRINGToSJIS(path);
            ThrowYenoError(message.c_str(), YenoCommonNative::YENO_ERROR_ARRANGE_TABLE, Source,
                           Function, __LINE__);
        }
        // The channel writes in pieces of at most 1 MiB and closes itself
        // on a failed write.
        printer->SendData(bytes);
    }
    printer->WaitUntilReady(LongReadyInterval);
}

std::shared_ptr<YenoCommunication::FACommand> Tarvo7DRIMManagerNative::CreateFaCommand()
{
    return std::make_shared<CalibrationNativeLib::Tarvo7FACommand>(AcquirePrinter());
}

bool Tarvo7DRIMManagerNative::IsMediaSetted()
{
    return CheckMedia(AcquirePrinter());
}

bool Tarvo7DRIMManagerNative::CheckMedia(std::shared_ptr<YenoCommunication::Printer> printer)
{
    const auto command = std::make_shared<CalibrationNativeLib::Tarvo7FACommand>(printer);
    // What a simulated printer answers: value 16 against threshold 128.
    static const std::uint8_t offlineValue[2] = {0x10, 0x00};
    const int value = command->ReadSensorValue(MediaSensorId, offlineValue);
    printer->SetDummyMemoryReply32(std::vector<std::uint8_t>{0x80}, MediaThresholdAddress);
    const std::uint8_t threshold = command->ReadFlashRom(MediaThresholdAddress);
    return static_cast<unsigned>(value) <= threshold;
}

} // namespace Tarvo7DRIMNative
