#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/ColorCalibration.h"
#include "HeadCorrectionCoding.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"

namespace Tarvo7CalibrationNativeLib {

namespace {

using CalibrationNativeLib::ColorCalibration;
using Dimensions = Tarvo7ModelDimensions;

// The (wave, dot) pairs in the order the CID values and records are built;
// wave 4 dot 1 is neither printed nor calculated.
struct WaveDot
{
    int wave;
    int dot;
};
constexpr WaveDot CalculatedPairs[] = {{0, 0}, {0, 1}, {0, 2}, {4, 0}, {4, 2}};

// The slot whose curves are built from estimated rows.
constexpr int EstimatedSlot = Dimensions::Slot(0, 2);

// Inputs of the wrong size and selectors outside the model are refused with
// "Internal error." before any row is read past its end; the model's callers
// always pass the chart's own sizes, so either is a fault of the caller.
using CalibrationNativeLib::ThrowInternalError;

} // namespace

Tarvo7CidCalculator::Tarvo7CidCalculator(const std::vector<Row>& measured,
                                         const std::vector<Row>& base,
                                         const Tarvo7CidCalcRange& cidCalcRange,
                                         const Tarvo7ToneJumpTable& toneJump)
    : measured_(measured), base_(base), cidCalcRange_(cidCalcRange),
      toneJump_(toneJump), cid_{}, headCorrection_{}
{
    // Rows are looked up by index below; other counts would read past them.
    if (measured_.size() != static_cast<std::size_t>(Dimensions::MeasuredRowCount) ||
        base_.size() != static_cast<std::size_t>(Dimensions::BaseRowCount)) {
        ThrowInternalError(__FILE__,
                           "Tarvo7CalibrationNativeLib::Tarvo7CidCalculator::Tarvo7CidCalculator",
                           __LINE__);
    }

    for (int head = 0; head < Dimensions::HeadCount; ++head) {
        for (int nozzle = 0; nozzle < Dimensions::NozzleCount; ++nozzle) {
            for (const auto& pair : CalculatedPairs)
                CalculateCID(head, pair.wave, pair.dot, nozzle);
        }
    }

    // Only the estimated curves (slot 2) are tested for tone jumps.
    const auto startTone = toneJump_.CorrectionStartTone();
    for (int head = 0; head < Dimensions::CorrectedHeadCount; ++head) {
        for (int nozzle = 0; nozzle < Dimensions::NozzleCount; ++nozzle) {
            for (const auto& pair : CalculatedPairs) {
                const bool estimated = Dimensions::Slot(pair.wave, pair.dot) == EstimatedSlot;
                CreateHeadCorrection(head, pair.wave, pair.dot, nozzle,
                                     estimated ? startTone[nozzle] : -1);
            }
        }
    }
}

int Tarvo7CidCalculator::CalculateCID(int head, int wave, int dot, int nozzle)
{
    if (!Dimensions::IsHead(head)) {
        ThrowInternalError(
            __FILE__, "Tarvo7CalibrationNativeLib::Tarvo7CidCalculator::CalculateCID", __LINE__);
    }
    // The base row is chosen first: its check of wave, dot and nozzle also
    // keeps the range lookup inside its table.
    const Row& base = base_[Tarvo7BaseReflectionRateData::RowIndex(wave, dot, nozzle)];
    const int n = cidCalcRange_.GetCalcRange(wave, dot, nozzle);
    const int r = Dimensions::MeasuredRow(head, wave, dot, nozzle);
    cid_[r] = CalculateCID(base, measured_[r], n);
    return cid_[r];
}

int Tarvo7CidCalculator::CalculateCID(const Row& base, const Row& measured, int n)
{
    Row correction{};
    Row smoothed{};
    ColorCalibration::CalculateCorrectionTable(correction, base, measured);
    ColorCalibration::SmoothTable(smoothed, correction);
    return ColorCalibration::CalculateCID(smoothed, n);
}

Tarvo7CidCalculator::Record& Tarvo7CidCalculator::CreateHeadCorrection(Record& record,
                                                                       const Row& target,
                                                                       const Row& measured,
                                                                       int startTone) const
{
    Row correction{};
    Row curve{};
    ColorCalibration::CalculateCorrectionTable(correction, target, measured);
    ColorCalibration::SmoothTable(curve, correction);
    return HeadCorrectionCoding::Encode(record, curve, startTone, toneJump_.Differential());
}

void Tarvo7CidCalculator::CreateHeadCorrection(int head, int wave, int dot, int nozzle,
                                               int startTone)
{
    const int s = Dimensions::Slot(wave, dot);
    if (!Dimensions::IsCorrectedHead(head) || !Dimensions::IsDot(dot) ||
        !Dimensions::IsNozzle(nozzle)) {
        ThrowInternalError(__FILE__,
                           "Tarvo7CalibrationNativeLib::Tarvo7CidCalculator::CreateHeadCorrection",
                           __LINE__);
    }
    // A record has the number of the corrected head's row.
    const int index = Dimensions::RowOfSlot(head, s, nozzle);
    CreateHeadCorrection(headCorrection_[index],
                         measured_[Dimensions::RowOfSlot(Dimensions::ReferenceHead, s, nozzle)],
                         measured_[index], startTone);
}

std::vector<std::uint8_t> Tarvo7CidCalculator::GetCID() const
{
    std::vector<std::uint8_t> cid(cid_.size());
    for (std::size_t i = 0; i < cid_.size(); ++i)
        cid[i] = static_cast<std::uint8_t>(cid_[i] & 0xFF);
    return cid;
}

std::vector<std::uint8_t> Tarvo7CidCalculator::GetHeadCorrection() const
{
    std::vector<std::uint8_t> table;
    table.reserve(RecordCount * HeadCorrectionCoding::KnotCount);
    for (int head = 0; head < Dimensions::CorrectedHeadCount; ++head) {
        for (int nozzle : PrinterNozzleOrder) {
            for (int s = 0; s < Dimensions::SlotCount; ++s) {
                for (std::int8_t byte : headCorrection_[Dimensions::RowOfSlot(head, s, nozzle)]) {
                    table.push_back(static_cast<std::uint8_t>(byte));
                }
            }
        }
    }
    return table;
}

} // namespace Tarvo7CalibrationNativeLib
