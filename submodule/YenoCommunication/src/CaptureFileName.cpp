#include "CaptureFileName.h"

#include <cstdio>

namespace YenoCommunication {

namespace {
const wchar_t CaptureFileSuffix[] = L"_ReceiveCommand.bin";
}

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

} // namespace YenoCommunication
