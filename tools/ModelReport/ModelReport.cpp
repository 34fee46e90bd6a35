/*
 * Runs the calibration model on measured sheets and turns its results, or its refusal, into text.
 * Calculate yields the colour ID and the head-correction table; CidTable lays out the first, while
 * PrintHeadCorrection and HeadCorrectionSummary walk the second as a flat run of fixed-size
 * records ordered by head, nozzle and slot. An exception thrown by the model passes through
 * Calculate to the caller, which can sort it with IsModelRefusal and word it with RefusalDetails.
 */
#include "ModelReport.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>

#include "CalibrationNativeLib/ReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionEstimateCoeff.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"

namespace ModelReport {
namespace {

using Tarvo7CalibrationNativeLib::Tarvo7CidCalculator;
using Dimensions = Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions;

// The slot that the chart does not print and the model does not compute.
constexpr int UncomputedSlot = 4;
// Taken from the calculator's own record type, so the offsets into the flat table follow it if its
// length changes.
constexpr std::size_t RecordSize = std::tuple_size_v<Tarvo7CidCalculator::Record>;

// Per slot, how many of the head's nozzles have a record that is not all
// zeros. Records of one head run by nozzle, then by slot.
std::array<int, Dimensions::SlotCount> ChangingRecords(const std::vector<std::uint8_t>& table,
                                                       int head)
{
    std::array<int, Dimensions::SlotCount> changing{};
    for (int j = 0; j < Dimensions::NozzleCount; ++j) {
        for (int s = 0; s < Dimensions::SlotCount; ++s) {
            // With 12 nozzles and 6 slots, head 1, j 2, slot 3 is record 72 + 2 * 6 + 3 = 87. Here
            // j is a place in the printer's nozzle order, not a nozzle number, which makes no
            // difference to a count.
            const std::size_t at =
                RecordSize * static_cast<std::size_t>(head * Dimensions::RowsPerHead +
                                                      j * Dimensions::SlotCount + s);
            // A record that a short table does not hold in full is passed over and so counts as
            // unchanged.
            if (at + RecordSize > table.size()) continue;
            const auto begin = table.begin() + static_cast<std::ptrdiff_t>(at);
            if (std::any_of(begin, begin + RecordSize, [](std::uint8_t b) { return b != 0; }))
                ++changing[static_cast<std::size_t>(s)];
        }
    }
    return changing;
}

} // namespace

// Estimates the reflection levels of the chart's patches from the two sheets, the weights and the
// FID pair, expands them to 256 tones and gives them to the calculator together with the model's
// base rates.
ModelResult
Calculate(std::vector<Tarvo7CalibrationNativeLib::Tarvo7ReflectionRateData::PatchInfo>& patches,
          const Tarvo7CalibrationNativeLib::Tarvo7ReflectionRateData::Sheets& sheets,
          std::pair<int, int> fid)
{
    using namespace Tarvo7CalibrationNativeLib;
    const auto levels = Tarvo7ReflectionRateData::EstimateReflectionRate(
        patches, sheets, Tarvo7WeightTable().Weight(), fid,
        Tarvo7ReflectionEstimateCoeff().ArrangedCoeff());
    const Tarvo7CidCalculator calculator(
        CalibrationNativeLib::ReflectionRateData::ExpandTo256(levels),
        Tarvo7BaseReflectionRateData().ReflectionRates(), Tarvo7CidCalcRange(),
        Tarvo7ToneJumpTable());
    // Braces evaluate from left to right, so GetCID runs before GetHeadCorrection.
    return {calculator.GetCID(), calculator.GetHeadCorrection()};
}

// Looks for parts of the refusing function's name, and the first match wins: a name with both
// "ModifyTable" and "ReflectionRateData" gets the tone-jump text. Any other name gets the general
// sentence. The result points to a string literal, so it stays valid and is not to be freed.
const char* RefusalMeaning(const std::string& function)
{
    if (function.find("ModifyTable") != std::string::npos ||
        function.find("CheckToneJump") != std::string::npos) {
        return "a head-correction curve of wave 0 dot 2 jumps at a low tone: the measured "
               "response of head 0 or 1 against head 2 is outside what the model corrects, so "
               "the printer would get no colour ID";
    }
    if (function.find("ReflectionRateData") != std::string::npos) {
        return "the measured chart does not fit the model's rows, so no colour ID can be made "
               "from it";
    }
    return "the model cannot compute the colour ID from this chart, so nothing would be "
           "written to the printer";
}

// Gives two indented lines, each ended by a newline, to follow the caller's own message line.
// RefusalMeaning's texts carry no full stop because it is added here.
std::string RefusalDetails(const YenoCommonNative::Exception& refusal)
{
    return "  refused by " + refusal.Function() + ", line " + std::to_string(refusal.Line()) +
           " (code " + std::to_string(static_cast<int>(refusal.Code())) +
           ")\n  meaning: " + RefusalMeaning(refusal.Function()) + ".\n";
}

// Tells the model's own exceptions from others by the namespace that starts the function's name,
// leaving out those of Tarvo7FACommand.
bool IsModelRefusal(const YenoCommonNative::Exception& refusal)
{
    const std::string& function = refusal.Function();
    // rfind from position 0 matches only at the start. "Tarvo7CalibrationNativeLib::" contains the
    // shorter prefix but does not start with it, so both have to be tested.
    const auto in = [&function](const char* prefix) { return function.rfind(prefix, 0) == 0; };
    return (in("CalibrationNativeLib::") || in("Tarvo7CalibrationNativeLib::")) &&
           !in("CalibrationNativeLib::Tarvo7FACommand::");
}

// By this numbering rows 48-59 are slot 4 of head 0, as 12 * (4 + 6 * 0) = 48.
const char* const CidKey =
    "Rows are numbered nozzle + 12 * (slot + 6 * head). Slots 0-2 are wave 0 dots 0-2,\n"
    "slots 3-5 wave 4 dots 0-2. 128 means the row prints as the model's base; below 128\n"
    "the head prints darker than the base, above 128 lighter.\n"
    "Slot 2 is not printed: it is estimated from slot 1 and the FID pair and compared with\n"
    "the base's dot 2, so a head that prints as the base need not get 128 there; the value\n"
    "moves with the FID pair.\n"
    "Slot 4 (wave 4 dot 1) is neither printed nor computed: computed 0, and written 0\n"
    "except in rows 48-59, where the regulation limits of rows 0-59 give the value.\n";

std::string CidRowLabel(int head, int slot)
{
    // RowOfSlot gives the row of nozzle 0, and the slot's other nozzles follow it. Head 1 slot 5
    // starts at 12 * (5 + 6 * 1) = 132, so its label reads "rows 132-143 head 1 slot 5 (wave 4 dot
    // 2)". The two endings are padded to one length to keep the table's columns in line.
    const int first = Dimensions::RowOfSlot(head, slot, 0);
    char label[96];
    std::snprintf(label, sizeof label, "rows %3d-%3d head %d slot %d (wave %d dot %d)%s", first,
                  first + Dimensions::NozzleCount - 1, head, slot, slot < 3 ? 0 : 4, slot % 3,
                  slot == UncomputedSlot ? " not computed:" : ":             ");
    return label;
}

std::string CidTable(const std::vector<std::uint8_t>& cid)
{
    // Every label is as wide as the first: "nozzle" ends where they end.
    const int labelWidth = static_cast<int>(CidRowLabel(0, 0).size());
    char cell[16];
    // 6 is the length of "nozzle", which is appended next.
    std::string text(static_cast<std::size_t>(labelWidth) - 6, ' ');
    text += "nozzle";
    for (int nozzle = 0; nozzle < Dimensions::NozzleCount; ++nozzle) {
        // Four characters for a nozzle below 1000, as wide as the value cells below, so the
        // numbers stand over their columns.
        std::snprintf(cell, sizeof cell, " %3d", nozzle);
        text += cell;
    }
    text += "\n";
    for (int head = 0; head < Dimensions::HeadCount; ++head) {
        for (int s = 0; s < Dimensions::SlotCount; ++s) {
            const int first = Dimensions::RowOfSlot(head, s, 0);
            text += CidRowLabel(head, s);
            for (int nozzle = 0; nozzle < Dimensions::NozzleCount; ++nozzle) {
                // at() throws std::out_of_range when the colour ID has fewer values than the model
                // has rows, so a short one gives no table.
                std::snprintf(cell, sizeof cell, " %3u",
                              cid.at(static_cast<std::size_t>(first + nozzle)));
                text += cell;
            }
            text += "\n";
        }
    }
    return text;
}

// Prints the records in the order they are stored: `at` only moves forward, and the loops supply
// the labels. Their nesting must therefore match the table's layout, or the bytes would appear
// under the wrong head, nozzle or slot.
void PrintHeadCorrection(std::FILE* out, const std::vector<std::uint8_t>& table)
{
    std::fprintf(
        out,
        "Head correction: %zu records of %zu bytes in the printer's order (head 0, then 1;\n"
        "nozzles in the printer's order; slots 0-5), each the curve that maps the head's\n"
        "tones onto head 2's, in hex: byte 0 is 0, byte 1 the value at tone 4 minus 64,\n"
        "bytes 2-64 the slope changes, in 1/8 of a sixteenth tone per tone, of the\n"
        "segments up to tones 8, 12, ..., 252, 255. All zeros is the identity; the\n"
        "records of slot 4 are not computed and stay zero.\n",
        table.size() / RecordSize, RecordSize);
    std::size_t at = 0;
    for (int head = 0; head < Dimensions::CorrectedHeadCount; ++head) {
        // The label is the nozzle's number taken from the printer's order, not its place in the
        // table.
        for (int nozzle : Tarvo7CidCalculator::PrinterNozzleOrder) {
            for (int s = 0; s < Dimensions::SlotCount; ++s) {
                // Ends the listing at the first record that is not there in full, so no partial
                // line is printed.
                if (at + RecordSize > table.size()) return;
                std::fprintf(out, "head %d nozzle %2d slot %d: ", head, nozzle, s);
                for (std::size_t k = 0; k < RecordSize; ++k) std::fprintf(out, "%02X", table[at++]);
                std::fprintf(out, "\n");
            }
        }
    }
}

// Counts the records that are not all zeros for each corrected head and words the result in one
// line per head.
std::string HeadCorrectionSummary(const std::vector<std::uint8_t>& table)
{
    std::string text = "head correction, heads 0 and 1 mapped onto head 2 (a record of zeros "
                       "leaves a nozzle's tones as\nthey are; slot 4 is not computed); "
                       "\"nozzles of slot 0-3, 5\" counts, slot by slot, the\nnozzles whose "
                       "record changes the head's tones:\n";
    for (int head = 0; head < Dimensions::CorrectedHeadCount; ++head) {
        const auto changing = ChangingRecords(table, head);
        // The sum runs over all slots, slot 4 included, though the list below leaves that slot
        // out; the two agree as long as its records are zero.
        const int total = std::accumulate(changing.begin(), changing.end(), 0);
        text += "  head " + std::to_string(head) + ": ";
        if (total == 0) {
            text += "every record is zero: its tones are left as they are\n";
            continue;
        }
        text += std::to_string(total) + " records change its tones; nozzles of slot 0-3, 5:";
        for (int s = 0; s < Dimensions::SlotCount; ++s) {
            if (s != UncomputedSlot)
                text += " " + std::to_string(changing[static_cast<std::size_t>(s)]);
        }
        // The nozzle count is the upper bound of each slot's figure, not of the total before them.
        text += " of " + std::to_string(Dimensions::NozzleCount);
        text += "\n";
    }
    return text;
}

} // namespace ModelReport
