/*
 * Finds the logs of a run by trying the file names it could have used, and reads their numbers
 * back. WrittenRunCidLog gives the path of the colour ID log, from which RunLogFile derives the
 * names of the others; the two readers then take such paths.
 */
#include "RunLogs.h"

#include <stdexcept>

#include "Simulation/TextLines.h"
#include "Tarvo7DRIMNative/RunLogNames.h"
#include "YenoPlatform/NativePath.h"

namespace Calibrate {

const char* const RunLogKinds[12] = {"cidFromHID", "cid",       "HeadCorrection", "FID",
                                     "Lab0",       "Lab1",      "Lab2",           "Lab3",
                                     "Spectrum0",  "Spectrum1", "Spectrum2",      "Spectrum3"};

// Goes back second by second from the end to the beginning, both included, so the newest logs win.
// Any kind of log is enough to recognise the run, yet the path returned is that of its "cid" log,
// which itself may not exist. An empty path means that no log was found.
std::filesystem::path WrittenRunCidLog(const std::filesystem::path& folder,
                                       const std::string& serial,
                                       const YenoCommonNative::DateTime& begun,
                                       const YenoCommonNative::DateTime& ended)
{
    // A folder that can not be read is said as such, not as a run without
    // logs.
    [[maybe_unused]] const std::filesystem::directory_iterator readable(folder);
    const std::wstring wideSerial = YenoPlatform::WidePath(serial);
    // The time stamps are 14 digits, so their texts sort as the times do.
    const std::wstring first = begun.ToString();
    for (auto second = ended; second.ToString() >= first; second = second.AddSeconds(-1)) {
        const Tarvo7DRIMNative::RunLogNames names(second, wideSerial);
        for (const char* kind : RunLogKinds) {
            const auto name = names.FileName(YenoPlatform::WidePath(kind));
            if (std::filesystem::exists(folder / YenoPlatform::NativePath(name)))
                return std::filesystem::absolute(folder) /
                       YenoPlatform::NativePath(names.FileName(L"cid"));
        }
    }
    return {};
}

// `cidLog` must end in "cid.txt". Those 7 characters are replaced: "Acid.txt" with the kind "FID"
// gives "AFID.txt" in the same folder.
std::filesystem::path RunLogFile(const std::filesystem::path& cidLog, const std::string& kind)
{
    const std::string name = cidLog.filename().string();
    const std::string stem = name.substr(0, name.size() - std::string("cid.txt").size());
    return cidLog.parent_path() / (stem + kind + ".txt");
}

CidLog ReadCidLog(const std::filesystem::path& file)
{
    const auto lines = Simulation::TextLines(file);
    CidLog log;
    // The first line is the legend.
    for (std::size_t row = 0; row < log.written.size(); ++row) {
        const auto values =
            row + 1 < lines.size() ? LogLineValues<int>(lines[row + 1]) : std::vector<int>();
        if (values.size() != 2)
            throw std::runtime_error("the colour ID log " + file.string() + " is not complete");
        log.written[row] = values[0];
        log.computed[row] = values[1];
    }
    return log;
}

// The rows are joined into one sequence in file order. The first line without values ends the
// records, and whatever follows it is not read.
std::vector<std::uint8_t> ReadHeadCorrectionLog(const std::filesystem::path& file)
{
    std::vector<std::uint8_t> records;
    for (const auto& line : Simulation::TextLines(file)) {
        const auto values = LogLineValues<int>(line);
        if (values.empty()) break;
        for (const int value : values) records.push_back(static_cast<std::uint8_t>(value));
    }
    return records;
}

} // namespace Calibrate
