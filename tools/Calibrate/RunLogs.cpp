#include "RunLogs.h"

#include <stdexcept>

#include "TestData/TextLines.h"

namespace Calibrate {

std::filesystem::path NewestFileEndingIn(const std::filesystem::path& folder,
                                         const std::string& suffix,
                                         std::filesystem::file_time_type notBefore)
{
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix) &&
            entry.last_write_time() >= notBefore &&
            (newest.empty() || name > newest.filename().string())) {
            newest = entry.path();
        }
    }
    return newest;
}

std::filesystem::path RunLogFile(const std::filesystem::path& cidLog, const std::string& kind)
{
    const std::string name = cidLog.filename().string();
    const std::string stem = name.substr(0, name.size() - std::string("cid.txt").size());
    return cidLog.parent_path() / (stem + kind + ".txt");
}

CidLog ReadCidLog(const std::filesystem::path& file)
{
    const auto lines = TestData::TextLines(file);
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

std::vector<std::uint8_t> ReadHeadCorrectionLog(const std::filesystem::path& file)
{
    std::vector<std::uint8_t> records;
    for (const auto& line : TestData::TextLines(file)) {
        const auto values = LogLineValues<int>(line);
        if (values.empty())
            break;
        for (const int value : values)
            records.push_back(static_cast<std::uint8_t>(value));
    }
    return records;
}

} // namespace Calibrate
