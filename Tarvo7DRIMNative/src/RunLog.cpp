#include "RunLog.h"

#include <fstream>
#include <locale>
#include <tuple>

#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "YenoCommonNative/CurrentDirectoryGuard.h"
#include "YenoPlatform/NativePath.h"

namespace Tarvo7DRIMNative {
namespace {

// A name went through a buffer of 260 wide characters, terminator included;
// the file systems here take at most 255 bytes in one name.
constexpr std::size_t NameCharacters = 259;
constexpr std::size_t NameBytes = 255;
// The longest kind of a run.
constexpr const wchar_t* LongestKind = L"HeadCorrection";
constexpr std::size_t CidLength =
    Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions::MeasuredRowCount;
constexpr std::size_t RecordLength =
    std::tuple_size_v<Tarvo7CalibrationNativeLib::Tarvo7CidCalculator::Record>;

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

// One file of the run, opened with the name relative to "./log". Each
// writer makes it after its directory guard, so the file is closed before
// the process switches back.
class LogFile
{
public:
    explicit LogFile(const std::wstring& name)
        : out_(YenoPlatform::NativePath(name), std::ios::binary | std::ios::trunc)
    {
        out_.imbue(std::locale::classic());
    }

    template <typename... Parts> void Line(const Parts&... parts)
    {
        ((out_ << parts), ...);
        // The lines end as text files do on the printer's host.
        out_ << "\r\n" << std::flush;
    }
    std::ostream& Stream() { return out_; }

private:
    std::ofstream out_;
};

template <std::size_t N> void JoinLine(LogFile& file, const std::array<float, N>& values)
{
    auto& out = file.Stream();
    for (std::size_t i = 0; i < N; ++i)
        out << (i == 0 ? "" : ",") << values[i];
    file.Line();
}

} // namespace

RunLog::RunLog(const YenoCommonNative::DateTime& time, const std::wstring& serialNumber)
{
    const std::wstring stamp = time.ToString();
    prefix_ = stamp + L"_" + NameSafeSerialNumber(serialNumber, stamp) + L"_";
}

std::wstring RunLog::NameSafeSerialNumber(std::wstring serialNumber, const std::wstring& time)
{
    // No more of it than a whole name's characters can stay. Cutting there
    // first keeps the search below short for a serial number of any length:
    // it converts the whole name on every step.
    if (serialNumber.size() > NameCharacters)
        serialNumber.resize(NameCharacters);
    for (auto& c : serialNumber) {
        if (IsUnsafe(c))
            c = L'_';
    }
    while (!serialNumber.empty() && !Fits(Name(time + L"_" + serialNumber + L"_", LongestKind))) {
        serialNumber.pop_back();
    }
    return serialNumber;
}

std::wstring RunLog::FileName(const std::wstring& kind) const
{
    return Name(prefix_, kind);
}

void RunLog::WriteCidFromHID(const std::vector<std::uint8_t>& cidFromHID) const
{
    const YenoCommonNative::CurrentDirectoryGuard guard(
        YenoCommonNative::CurrentDirectoryGuard::LogFolder);
    LogFile file(FileName(L"cidFromHID"));
    for (std::size_t i = 0; i < CidLength && i < cidFromHID.size(); ++i) {
        file.Line(static_cast<unsigned>(cidFromHID[i]));
    }
}

void RunLog::WriteCid(const std::vector<std::uint8_t>& inkOverflowCID,
                      const std::vector<std::uint8_t>& cid) const
{
    const YenoCommonNative::CurrentDirectoryGuard guard(
        YenoCommonNative::CurrentDirectoryGuard::LogFolder);
    LogFile file(FileName(L"cid"));
    file.Line("; inkOverflowCID, originalCID. inkOverflowCID is written.");
    for (std::size_t i = 0; i < CidLength && i < inkOverflowCID.size() && i < cid.size(); ++i) {
        file.Line(static_cast<unsigned>(inkOverflowCID[i]), ",", static_cast<unsigned>(cid[i]));
    }
}

void RunLog::WriteHeadCorrection(const std::vector<std::uint8_t>& headCorrection) const
{
    const YenoCommonNative::CurrentDirectoryGuard guard(
        YenoCommonNative::CurrentDirectoryGuard::LogFolder);
    LogFile file(FileName(L"HeadCorrection"));
    for (std::size_t at = 0; at + RecordLength <= headCorrection.size(); at += RecordLength) {
        for (std::size_t i = 0; i < RecordLength; ++i) {
            file.Stream() << static_cast<int>(static_cast<std::int8_t>(headCorrection[at + i]))
                          << ",";
        }
        file.Line();
    }
}

void RunLog::WriteFID(int f1m, int f2m) const
{
    const YenoCommonNative::CurrentDirectoryGuard guard(
        YenoCommonNative::CurrentDirectoryGuard::LogFolder);
    LogFile file(FileName(L"FID"));
    file.Line(f1m);
    file.Line(f2m);
}

void RunLog::WritePage(int page, const std::vector<Tarvo7DRIMManagerNative::Lab>& lab,
                       const std::vector<Tarvo7DRIMManagerNative::Spectrum>& spectrum) const
{
    const YenoCommonNative::CurrentDirectoryGuard guard(
        YenoCommonNative::CurrentDirectoryGuard::LogFolder);
    const std::wstring number = std::to_wstring(page);
    LogFile labFile(FileName(L"Lab" + number));
    LogFile spectrumFile(FileName(L"Spectrum" + number));
    for (const auto& values : lab)
        JoinLine(labFile, values);
    for (const auto& values : spectrum)
        JoinLine(spectrumFile, values);
}

} // namespace Tarvo7DRIMNative
