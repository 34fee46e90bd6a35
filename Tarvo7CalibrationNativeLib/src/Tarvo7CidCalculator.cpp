#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"

#include <cmath>
#include <limits>

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/ColorCalibration.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"

namespace Tarvo7CalibrationNativeLib {

namespace {

using CalibrationNativeLib::ColorCalibration;
using Dimensions = Tarvo7ModelDimensions;

constexpr int knotCount = 65;

// Knot k of a record lies at tone 4k, the last one at tone 255.
constexpr int Knot(int k) { return k < knotCount - 1 ? 4 * k : 255; }

// The (wave, dot) pairs in the order the CID values and records are built;
// wave 4 dot 1 is neither printed nor calculated.
struct WaveDot
{
    int wave;
    int dot;
};
constexpr WaveDot calculatedPairs[] = {{0, 0}, {0, 1}, {0, 2}, {4, 0}, {4, 2}};

// Truncation toward zero into 32 bits. A value the type cannot hold (or
// NaN, from degenerate rows) becomes the integer-indefinite value that the
// processor's own conversion gives, instead of undefined behaviour.
std::int32_t TruncateToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The nozzles in the order the printer stores its head-correction records.
constexpr int printerNozzleOrder[12] = {5, 1, 10, 9, 11, 0, 8, 2, 6, 7, 3, 4};

} // namespace

Tarvo7CidCalculator::Tarvo7CidCalculator(const std::vector<Row>& measured,
                                         const std::vector<Row>& base,
                                         const Tarvo7CidCalcRange& cidCalcRange,
                                         const Tarvo7ToneJumpTable& toneJump)
    : measured_(measured), base_(base), cidCalcRange_(cidCalcRange), toneJump_(toneJump), cid_{},
      headCorrection_{}
{
    // Rows are looked up by index below; other counts would read past them.
    if (measured_.size() != static_cast<std::size_t>(Dimensions::MeasuredRowCount) ||
        base_.size() != static_cast<std::size_t>(Dimensions::BaseRowCount)) {
        throw CalibrationRuntimeException("Internal error.", 3, __FILE__,
                                          "Tarvo7CalibrationNativeLib::Tarvo7CidCalculator::Tarvo7CidCalculator",
                                          __LINE__);
    }

    for (int head = 0; head < Dimensions::HeadCount; ++head) {
        for (int nozzle = 0; nozzle < Dimensions::NozzleCount; ++nozzle) {
            for (const auto& pair : calculatedPairs) CalculateCID(head, pair.wave, pair.dot, nozzle);
        }
    }

    // Only the estimated curves (slot 2) are tested for tone jumps.
    const auto startTone = toneJump_.CorrectionStartTone();
    for (int head = 0; head < 2; ++head) {
        for (int nozzle = 0; nozzle < Dimensions::NozzleCount; ++nozzle) {
            for (const auto& pair : calculatedPairs) {
                const bool estimated = Dimensions::Slot(pair.wave, pair.dot) == 2;
                CreateHeadCorrection(head, pair.wave, pair.dot, nozzle,
                                     estimated ? startTone[nozzle] : -1);
            }
        }
    }
}

int Tarvo7CidCalculator::CalculateCID(int head, int wave, int dot, int nozzle)
{
    const int n = cidCalcRange_.GetCalcRange(wave, dot, nozzle);
    const int r = Dimensions::MeasuredRow(head, wave, dot, nozzle);
    const Row& base = base_[Tarvo7BaseReflectionRateData::RowIndex(wave, dot, nozzle)];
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
    // The test and the rebuild run up to the start tone, which must lie in
    // the table.
    if (startTone > 255) {
        throw CalibrationRuntimeException("Internal error.", 3, __FILE__,
                                          "Tarvo7CalibrationNativeLib::Tarvo7CidCalculator::CreateHeadCorrection",
                                          __LINE__);
    }
    Row correction{};
    Row curve{};
    ColorCalibration::CalculateCorrectionTable(correction, target, measured);
    ColorCalibration::SmoothTable(curve, correction);
    record.fill(0);
    if (startTone >= 1) {
        const auto limits = toneJump_.Differential();
        ColorCalibration::CheckToneJump(curve, startTone, limits);
    }

    // The curve in sixteenths of a tone.
    std::array<std::int32_t, 256> fixed{};
    for (int t = 0; t < 256; ++t) fixed[t] = TruncateToInt32(curve[t] * 16 + 0.5);

    // Byte 1 wraps rather than saturates.
    std::int64_t b = (static_cast<std::int64_t>(fixed[4]) - 64) % 256;
    if (b < -128) b += 256;
    if (b > 127) b -= 256;
    record[1] = static_cast<std::int8_t>(b);
    std::int64_t pos = 64 + b;
    double slope = static_cast<double>(pos) / 4;

    // Follow the curve as a reader rebuilds it, so that each byte also
    // takes up what the rounding and clamping of the earlier ones left.
    for (int k = 2; k < knotCount; ++k) {
        const int step = Knot(k) - Knot(k - 1);
        const double d = static_cast<double>(fixed[Knot(k)] - pos) / step - slope;
        double q = d >= 0 ? std::trunc(8 * d + 0.5) : std::trunc(8 * d - 0.5);
        if (q < -128) q = -128;
        if (q > 127) q = 127;
        record[k] = static_cast<std::int8_t>(q);
        slope = slope + q * 0.125;
        pos = pos + static_cast<std::int64_t>(std::trunc(step * slope));
    }
    return record;
}

void Tarvo7CidCalculator::CreateHeadCorrection(int head, int wave, int dot, int nozzle,
                                               int startTone)
{
    const int s = Dimensions::Slot(wave, dot);
    const int index = 72 * head + 12 * s + nozzle;
    CreateHeadCorrection(headCorrection_[index], measured_[144 + 12 * s + nozzle], measured_[index],
                         startTone);
}

std::vector<std::uint8_t> Tarvo7CidCalculator::GetCID() const
{
    std::vector<std::uint8_t> cid(cid_.size());
    for (std::size_t i = 0; i < cid_.size(); ++i) cid[i] = static_cast<std::uint8_t>(cid_[i] & 0xFF);
    return cid;
}

std::vector<std::uint8_t> Tarvo7CidCalculator::GetHeadCorrection() const
{
    std::vector<std::uint8_t> table;
    table.reserve(RecordCount * knotCount);
    for (int half = 0; half < 2; ++half) {
        for (int j = 0; j < 12; ++j) {
            for (int s = 0; s < Dimensions::SlotCount; ++s) {
                for (std::int8_t byte : headCorrection_[72 * half + printerNozzleOrder[j] + 12 * s]) {
                    table.push_back(static_cast<std::uint8_t>(byte));
                }
            }
        }
    }
    return table;
}

} // namespace Tarvo7CalibrationNativeLib
