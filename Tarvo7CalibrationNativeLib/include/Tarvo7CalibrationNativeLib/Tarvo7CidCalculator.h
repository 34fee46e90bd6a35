#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"

namespace Tarvo7CalibrationNativeLib {

// The colour ID and the head-correction records of one printer, computed
// completely by the constructor from the measured and the base rows.
//
// A CID value codes how steeply a row's tone response has to be corrected
// to reach the base response, 128 for no change. A head-correction record
// maps each tone of head 0 or 1 to the tone at which head 2 prints the same
// reflectance, as 65 signed bytes: the value at tone 4 minus 64, then the
// slope changes of the segments between the knots 0, 4, ..., 252, 255 in
// eighths of a sixteenth tone per tone.
class Tarvo7CidCalculator
{
public:
    using Row = std::array<double, Tarvo7ModelDimensions::ToneCount>;
    using Record = std::array<std::int8_t, 65>;
    static constexpr int RecordCount = Tarvo7ModelDimensions::HeadCorrectionRecordCount;
    // The nozzles in the order the printer stores its head-correction records.
    static constexpr std::array<int, Tarvo7ModelDimensions::NozzleCount> PrinterNozzleOrder = {
        5, 1, 10, 9, 11, 0, 8, 2, 6, 7, 3, 4};

    // measured: the 216 measured rows; base: the 60 base rows. Other counts
    // are refused with "Internal error." (code 3).
    Tarvo7CidCalculator(const std::vector<Row>& measured, const std::vector<Row>& base,
                        const Tarvo7CidCalcRange& cidCalcRange,
                        const Tarvo7ToneJumpTable& toneJump);

    // Computes, stores and returns the CID value of one row. A head outside
    // 0..2 is refused with "Internal error." (code 3); a wave, dot or nozzle
    // that has no base row with the base table's error (code 2).
    int CalculateCID(int head, int wave, int dot, int nozzle);
    static int CalculateCID(const Row& base, const Row& measured, int n);

    // Fills `record` with the curve from `measured` onto `target`; a start
    // tone of 1 or more tests the curve for a tone jump below it and rebuilds
    // it as a straight line from the jump, or from the start tone.
    Record& CreateHeadCorrection(Record& record, const Row& target, const Row& measured,
                                 int startTone) const;
    // Builds and stores the record of head 0 or 1 against head 2. Another
    // head, a dot outside 0..2 or a nozzle outside 0..11 is refused with
    // "Internal error." (code 3) before anything is stored.
    void CreateHeadCorrection(int head, int wave, int dot, int nozzle, int startTone);

    // The 216 CID bytes, in the measured rows' order.
    std::vector<std::uint8_t> GetCID() const;
    // The 144 records in the printer's order: by head, then by nozzle in the
    // printer's order, then by slot.
    std::vector<std::uint8_t> GetHeadCorrection() const;
    // The records in the calculator's order, numbered as the rows of heads
    // 0 and 1 (Tarvo7ModelDimensions::RowOfSlot).
    const std::array<Record, RecordCount>& HeadCorrectionRecords() const { return headCorrection_; }

private:
    std::vector<Row> measured_;
    std::vector<Row> base_;
    Tarvo7CidCalcRange cidCalcRange_;
    Tarvo7ToneJumpTable toneJump_;
    std::array<std::int32_t, Tarvo7ModelDimensions::MeasuredRowCount> cid_;
    std::array<Record, RecordCount> headCorrection_;
};

} // namespace Tarvo7CalibrationNativeLib
