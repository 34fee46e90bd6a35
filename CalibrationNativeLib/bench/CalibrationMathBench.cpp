// Timings of the calibration mathematics at the size of one calibration run:
// the 276 rows the model expands (216 measured, 60 base), and the chain that
// turns one measured row into a CID value.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "CalibrationNativeLib/ColorCalibration.h"
#include "CalibrationNativeLib/ReflectionRateData.h"

using namespace CalibrationNativeLib;

namespace {

std::vector<std::array<double, 7>> FallingRows(int count)
{
    std::vector<std::array<double, 7>> rows;
    for (int r = 0; r < count; ++r) {
        const double depth = 0.5 + 0.4 * r / count;
        std::array<double, 7> row;
        for (int i = 0; i < 7; ++i) {
            const double tone = ReflectionRateData::ToneLevel[i] / 255.0;
            row[i] = 1.0 - depth * tone * (2.0 - tone);
        }
        rows.push_back(row);
    }
    return rows;
}

void ExpandTo256Of276Rows(benchmark::State& state)
{
    const auto rows = FallingRows(276);
    for (auto _ : state) {
        auto expanded = ReflectionRateData::ExpandTo256(rows);
        benchmark::DoNotOptimize(expanded.data());
    }
    state.SetItemsProcessed(state.iterations() * 276);
}
BENCHMARK(ExpandTo256Of276Rows);

void CorrectionSmoothingAndCidOfOneRow(benchmark::State& state)
{
    const auto rows = ReflectionRateData::ExpandTo256(FallingRows(2));
    const auto& base = rows[0];
    const auto& measured = rows[1];
    for (auto _ : state) {
        ColorCalibration::ToneTable correction;
        ColorCalibration::ToneTable smoothed;
        ColorCalibration::CalculateCorrectionTable(correction, base, measured);
        ColorCalibration::SmoothTable(smoothed, correction);
        benchmark::DoNotOptimize(ColorCalibration::CalculateCID(smoothed, 256));
    }
}
BENCHMARK(CorrectionSmoothingAndCidOfOneRow);

} // namespace
