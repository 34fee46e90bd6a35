// What the calibration programs tell about the model's results: the colour
// ID's table lines its values up under their nozzles, and the keys say what
// the numbers of the table and of the head-correction summary are.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ModelReport/ModelReport.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"

namespace {

using Dimensions = Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions;

// The columns at which the last `count` words of `line` end.
std::vector<std::size_t> LastWordEnds(const std::string& line, int count)
{
    std::vector<std::size_t> ends;
    std::size_t at = line.size();
    while (static_cast<int>(ends.size()) < count) {
        at = line.find_last_not_of(' ', at == 0 ? 0 : at - 1);
        if (at == std::string::npos) break;
        ends.insert(ends.begin(), at);
        at = line.find_last_of(' ', at);
        if (at == std::string::npos) break;
    }
    return ends;
}

TEST(ModelReportTest, TheColourIdTableHasEachValueUnderItsNozzle)
{
    std::vector<std::uint8_t> cid(Dimensions::MeasuredRowCount);
    for (std::size_t row = 0; row < cid.size(); ++row)
        cid[row] = static_cast<std::uint8_t>(row % 3 == 0 ? row : row % 10);
    std::istringstream table(ModelReport::CidTable(cid));
    std::string header;
    std::getline(table, header);
    ASSERT_NE(header.find("nozzle   0   1"), std::string::npos) << header;
    const auto columns = LastWordEnds(header, Dimensions::NozzleCount);
    int lines = 0;
    for (std::string line; std::getline(table, line); ++lines)
        EXPECT_EQ(LastWordEnds(line, Dimensions::NozzleCount), columns) << header << "\n" << line;
    EXPECT_EQ(lines, Dimensions::HeadCount * Dimensions::SlotCount);
}

// Slot 4 is computed 0, but rows 48-59 lie within the regulation limits,
// which write their own value there; slot 2 is an estimate, not a print.
TEST(ModelReportTest, TheColourIdKeySaysWhatSlotsTwoAndFourHold)
{
    const std::string key = ModelReport::CidKey;
    EXPECT_EQ(key.find("stays 0"), std::string::npos) << key;
    EXPECT_NE(key.find("computed 0, and written 0\nexcept in rows 48-59, where the regulation "
                       "limits of rows 0-59 give the value"),
              std::string::npos)
        << key;
    EXPECT_NE(key.find("Slot 2 is not printed: it is estimated from slot 1 and the FID pair"),
              std::string::npos)
        << key;
    EXPECT_NE(key.find("a head that prints as the base need not get 128 there"), std::string::npos)
        << key;
}

// The summary counts, per computed slot, the nozzles whose record is not
// all zeros, and its key says so.
TEST(ModelReportTest, TheHeadCorrectionSummaryCountsTheChangingNozzlesOfEachSlot)
{
    constexpr std::size_t RecordSize = 65;
    std::vector<std::uint8_t> table(Dimensions::HeadCorrectionRecordCount * RecordSize);
    // Head 0: nozzles in places 0-2 of slot 0 and place 7 of slot 5.
    for (int place : {0, 1, 2})
        table[RecordSize * static_cast<std::size_t>(place * Dimensions::SlotCount) + 1] = 5;
    table[RecordSize * static_cast<std::size_t>(7 * Dimensions::SlotCount + 5) + 3] = 1;
    const std::string summary = ModelReport::HeadCorrectionSummary(table);
    EXPECT_NE(summary.find("\"nozzles of slot 0-3, 5\" counts, slot by slot, the\nnozzles whose "
                           "record changes the head's tones:\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("  head 0: 4 records change its tones; nozzles of slot 0-3, 5: 3 0 0 "
                           "0 1 of 12\n  head 1: every record is zero"),
              std::string::npos)
        << summary;
}

} // namespace
