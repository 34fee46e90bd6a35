#include "Tarvo7DRIMNative/RunLogNames.h"

#include "YenoPlatform/NativePath.h"

namespace Tarvo7DRIMNative {
namespace {

// A name went through a buffer of 260 wide characters, terminator included;
// the file systems here take at most 255 bytes in one name.
constexpr std::size_t NameCharacters = 259;
constexpr std::size_t NameBytes = 255;
// The longest kind of a run.
constexpr const wchar_t* LongestKind = L"HeadCorrection";

bool IsUnsafe(wchar_t c)
{
    return c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F;
}

std::wstring Name(const std::wstring& prefix, const std::wstring& kind)
{
    return prefix + kind + L".txt";
}

bool Fits(const std::wstring& name)
{
    return name.size() <= NameCharacters && YenoPlatform::NativePath(name).size() <= NameBytes;
}

} // namespace

RunLogNames::RunLogNames(const YenoCommonNative::DateTime& time, const std::wstring& serialNumber)
{
    const std::wstring stamp = time.ToString();
    prefix_ = stamp + L"_" + NameSafeSerialNumber(serialNumber, stamp) + L"_";
}

std::wstring RunLogNames::NameSafeSerialNumber(std::wstring serialNumber, const std::wstring& time)
{
    // No more of it than a whole name's characters can stay. Cutting there
    // first keeps the search below short for a serial number of any length:
    // it converts the whole name on every step.
    if (serialNumber.size() > NameCharacters) serialNumber.resize(NameCharacters);
    for (auto& c : serialNumber) {
        if (IsUnsafe(c)) c = L'_';
    }
    while (!serialNumber.empty() && !Fits(Name(time + L"_" + serialNumber + L"_", LongestKind))) {
        serialNumber.pop_back();
    }
    return serialNumber;
}

std::wstring RunLogNames::FileName(const std::wstring& kind) const
{
    return Name(prefix_, kind);
}

} // namespace Tarvo7DRIMNative
