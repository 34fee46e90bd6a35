/*
 * Writes the results of a colour-ID run as text files, one kind per file, with names that share
 * the run's prefix. Each writer first switches into the log folder, then opens its file by bare
 * name, and the reverse order of destruction closes the file before switching back. A stream that
 * failed to open ignores what is sent to it, so the writers need no checks of their own.
 */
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

constexpr std::size_t CidLength =
    Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions::MeasuredRowCount;
constexpr std::size_t RecordLength =
    std::tuple_size_v<Tarvo7CalibrationNativeLib::Tarvo7CidCalculator::Record>;

// One file of the run, opened with the name relative to "./log". Each
// writer makes it after its directory guard, so the file is closed before
// the process switches back.
class LogFile
{
public:
    // Binary mode keeps the "\r\n" of Line as written on every platform; trunc replaces an earlier
    // file of the same name.
    explicit LogFile(const std::wstring& name)
        : out_(YenoPlatform::NativePath(name), std::ios::binary | std::ios::trunc)
    {
        // Fixes the decimal point and leaves out digit grouping whatever the global locale, which
        // matters in the comma-separated files.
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

// Commas go between values only, as in "96.2,-0.9,1.17"; the empty Line call ends the row.
template <std::size_t N> void JoinLine(LogFile& file, const std::array<float, N>& values)
{
    auto& out = file.Stream();
    for (std::size_t i = 0; i < N; ++i) out << (i == 0 ? "" : ",") << values[i];
    file.Line();
}

} // namespace

RunLog::RunLog(const YenoCommonNative::DateTime& time, const std::wstring& serialNumber)
    : names_(time, serialNumber)
{
}

void RunLog::WriteCidFromHID(const std::vector<std::uint8_t>& cidFromHID) const
{
    const YenoCommonNative::CurrentDirectoryGuard guard(
        YenoCommonNative::CurrentDirectoryGuard::LogFolder);
    LogFile file(FileName(L"cidFromHID"));
    for (std::size_t i = 0; i < CidLength && i < cidFromHID.size(); ++i) {
        // Without the cast the stream would write the byte as a character: 65 would appear as "A".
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
    // Stops at the shorter list, so each row pairs the written and the computed value of one
    // position.
    for (std::size_t i = 0; i < CidLength && i < inkOverflowCID.size() && i < cid.size(); ++i) {
        file.Line(static_cast<unsigned>(inkOverflowCID[i]), ",", static_cast<unsigned>(cid[i]));
    }
}

void RunLog::WriteHeadCorrection(const std::vector<std::uint8_t>& headCorrection) const
{
    const YenoCommonNative::CurrentDirectoryGuard guard(
        YenoCommonNative::CurrentDirectoryGuard::LogFolder);
    LogFile file(FileName(L"HeadCorrection"));
    // Takes whole records only; leftover bytes at the end are not logged.
    for (std::size_t at = 0; at + RecordLength <= headCorrection.size(); at += RecordLength) {
        for (std::size_t i = 0; i < RecordLength; ++i) {
            // Bytes are shown as signed numbers, so 0xFE appears as -2. Unlike JoinLine, this
            // leaves a comma after the last value.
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
    // The page number becomes part of the kind: page 0 gives "Lab0" and "Spectrum0".
    const std::wstring number = std::to_wstring(page);
    LogFile labFile(FileName(L"Lab" + number));
    LogFile spectrumFile(FileName(L"Spectrum" + number));
    for (const auto& values : lab) JoinLine(labFile, values);
    for (const auto& values : spectrum) JoinLine(spectrumFile, values);
}

} // namespace Tarvo7DRIMNative
