#include "CaptureFileName.h"

#include <cstdio>
#include <string_view>

#include "win32/Win32.h"

namespace YenoCommunication {

namespace {
const wchar_t CaptureFileSuffix[] = L"_ReceiveCommand.bin";
// Enough for every operation that one second can hold; past it the open fails.
constexpr int LastCaptureFileNumber = 9999;
} // namespace

std::wstring CaptureFileNamePart(const std::wstring& name)
{
    if (name == L"." || name == L"..") return std::wstring(name.size(), L'_');
    std::wstring part = name;
    for (wchar_t& c : part) {
        if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F) c = L'_';
    }
    return part;
}

std::wstring TimedCaptureFileName(const SYSTEMTIME& localTime, const std::wstring& name)
{
    wchar_t stamp[32];
    std::swprintf(stamp, sizeof stamp / sizeof stamp[0], L"%04d-%02d-%02d-%02d-%02d-%02d_",
                  localTime.wYear, localTime.wMonth, localTime.wDay, localTime.wHour,
                  localTime.wMinute, localTime.wSecond);
    return stamp + CaptureFileNamePart(name) + CaptureFileSuffix;
}

std::wstring NamedCaptureFileName(const std::wstring& name)
{
    return CaptureFileNamePart(name) + CaptureFileSuffix;
}

std::wstring NumberedCaptureFileName(const std::wstring& fileName, int number)
{
    // The number joins the name, so that a numbered capture still ends in
    // the ending by which captures are found.
    const std::wstring_view suffix = CaptureFileSuffix;
    const std::size_t at =
        fileName.ends_with(suffix) ? fileName.size() - suffix.size() : fileName.size();
    return fileName.substr(0, at) + L"-" + std::to_wstring(number) + fileName.substr(at);
}

HANDLE CreateFreshCaptureFile(const std::wstring& fileName, DWORD shareMode)
{
    for (int number = 1; number <= LastCaptureFileNumber; ++number) {
        const std::wstring name =
            number == 1 ? fileName : NumberedCaptureFileName(fileName, number);
        if (!CaptureFileNameFits(name)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, shareMode, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace YenoCommunication
