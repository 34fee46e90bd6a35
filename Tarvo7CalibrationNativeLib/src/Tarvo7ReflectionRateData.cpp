#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionRateData.h"

#include <cstdint>

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/ColorCalibration.h"
#include "CalibrationNativeLib/ReflectionRateData.h"
#include "CalibrationNativeLib/RunningAverage.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"

namespace Tarvo7CalibrationNativeLib {

namespace {

using Dimensions = Tarvo7ModelDimensions;

// Records that do not fit the model and inputs of the wrong size are
// refused with "Internal error." before anything is read past an end: the
// model's callers always pass the chart's own sizes, so either is a fault.
using CalibrationNativeLib::ThrowInternalError;

// A record outside the model's heads, dots and nozzles would be filed past
// the rows, or weighted with a row that does not exist.
bool FitsTheModel(const Tarvo7ReflectionRateData::PatchInfo& patch)
{
    return patch.head >= 0 && patch.head < Dimensions::HeadCount && patch.dot >= 0 &&
           patch.dot < 3 && patch.nozzle >= 0 && patch.nozzle < Dimensions::NozzleCount;
}

bool AllFitTheModel(const std::vector<Tarvo7ReflectionRateData::PatchInfo>& patches)
{
    for (const auto& patch : patches) {
        if (!FitsTheModel(patch)) return false;
    }
    return true;
}

int LevelOfDuty(int duty)
{
    return CalibrationNativeLib::ReflectionRateData::LevelOfTone(duty);
}

} // namespace

Tarvo7ReflectionRateData::Tarvo7ReflectionRateData(std::vector<PatchInfo>& patches,
                                                   const Sheets& sheets,
                                                   const std::vector<Spectrum>& weights,
                                                   std::pair<int, int> fid,
                                                   const std::vector<CoeffRow>& coeff)
    : reflectionRate_(EstimateReflectionRate(patches, sheets, weights, fid, coeff))
{
}

Tarvo7ReflectionRateData::Tarvo7ReflectionRateData(const std::vector<LevelRow>& rows)
    : reflectionRate_(rows)
{
}

const std::array<double, 256>& Tarvo7ReflectionRateData::ReflectionRate(int head, int wave, int dot,
                                                                        int nozzle) const
{
    const auto& rows = reflectionRate_.reflectionRate_;
    // Any wave other than 4 selects the wave-0 rows; a head, dot or nozzle
    // outside the model names another row or none.
    const int row = Dimensions::MeasuredRow(head, wave == 4 ? 4 : 0, dot, nozzle);
    if (!Dimensions::IsHead(head) || !Dimensions::IsDot(dot) || !Dimensions::IsNozzle(nozzle) ||
        static_cast<std::size_t>(row) >= rows.size()) {
        ThrowInternalError(__FILE__,
                           "Tarvo7CalibrationNativeLib::Tarvo7ReflectionRateData::ReflectionRate",
                           __LINE__);
    }
    return rows[static_cast<std::size_t>(row)];
}

const std::vector<std::array<double, 256>>& Tarvo7ReflectionRateData::ReflectionRates() const
{
    return reflectionRate_.reflectionRate_;
}

std::vector<Tarvo7ReflectionRateData::LevelRow> Tarvo7ReflectionRateData::EstimateReflectionRate(
    std::vector<PatchInfo>& patches, const Sheets& sheets, const std::vector<Spectrum>& weights,
    std::pair<int, int> fid, const std::vector<CoeffRow>& coeff)
{
    constexpr const char* function =
        "Tarvo7CalibrationNativeLib::Tarvo7ReflectionRateData::EstimateReflectionRate";
    constexpr std::size_t paperRows = 24;
    std::size_t patchRows = 0;
    for (const auto& sheet : sheets)
        patchRows += sheet.size() > paperRows ? sheet.size() - paperRows : 0;
    if (patches.size() < patchRows || weights.size() != Dimensions::NozzleCount ||
        coeff.size() != Dimensions::NozzleCount || !AllFitTheModel(patches)) {
        ThrowInternalError(__FILE__, function, __LINE__);
    }

    // Each patch relative to the paper at the same place of its strip.
    std::size_t k = 0;
    for (const auto& sheet : sheets) {
        for (std::size_t j = paperRows; j < sheet.size(); ++j, ++k) {
            auto& patch = patches[k];
            patch.reflectionRate = CalibrationNativeLib::ColorCalibration::CalculateReflectionRate(
                sheet[j], sheet[j % paperRows], weights[patch.nozzle]);
        }
    }

    auto rows = AverageReflectionRate(patches);

    // Slot 2 (wave 0, dot 2) is not printed: estimate it from slot 1 of the
    // same head. Head 2 takes the mean of both FID values; the sum is taken
    // wide so that no pair of values can overflow it.
    const double head2 =
        static_cast<double>(static_cast<std::int64_t>(fid.first) + fid.second) * 0.5;
    const double p[Dimensions::HeadCount] = {static_cast<double>(fid.first),
                                             static_cast<double>(fid.second), head2};
    for (int head = 0; head < Dimensions::HeadCount; ++head) {
        for (int n = 0; n < Dimensions::NozzleCount; ++n) {
            rows[Dimensions::MeasuredRow(head, 0, 2, n)] =
                EstimateRow(rows[Dimensions::MeasuredRow(head, 0, 1, n)], coeff[n], p[head]);
        }
    }
    return rows;
}

std::vector<Tarvo7ReflectionRateData::LevelRow>
Tarvo7ReflectionRateData::AverageReflectionRate(const std::vector<PatchInfo>& patches)
{
    if (!AllFitTheModel(patches)) {
        ThrowInternalError(
            __FILE__, "Tarvo7CalibrationNativeLib::Tarvo7ReflectionRateData::AverageReflectionRate",
            __LINE__);
    }
    std::vector<std::array<CalibrationNativeLib::RunningAverage, 7>> averages(
        Dimensions::MeasuredRowCount);
    for (const auto& patch : patches) {
        // Any wave other than 0 is filed as wave 4.
        const int row =
            patch.nozzle + 12 * ((patch.wave != 0 ? 3 : 0) + 6 * patch.head + patch.dot);
        averages[row][LevelOfDuty(patch.duty)].Add(patch.reflectionRate);
    }

    // Tone 0 is the fixed paper value that the base rows hold too; the
    // level-0 averages (paper and unknown duties) are never read.
    std::vector<LevelRow> rows(Dimensions::MeasuredRowCount);
    for (int r = 0; r < Dimensions::MeasuredRowCount; ++r) {
        rows[r][0] = 36.0;
        for (int level = 1; level < Dimensions::ToneLevelCount; ++level) {
            rows[r][level] = averages[r][level].average;
        }
    }
    return rows;
}

Tarvo7ReflectionRateData::LevelRow
Tarvo7ReflectionRateData::EstimateRow(const LevelRow& source, const CoeffRow& coeff, double p)
{
    const double t = (p + 50) / 100;
    LevelRow row{};
    for (int i = 0; i < Dimensions::ToneLevelCount; ++i) {
        row[i] = (t * coeff[i].first + coeff[i].second) * source[i];
    }
    return row;
}

} // namespace Tarvo7CalibrationNativeLib
