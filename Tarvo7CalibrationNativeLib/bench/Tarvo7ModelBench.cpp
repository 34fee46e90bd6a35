/*
 * Times the path from two sheets of simulated spectra to the finished colour IDs. The tables, the
 * printed chart and its patch list are prepared once, outside the timed loop. Each pass then
 * estimates the rows at seven tone levels, expands them to 256 tones and hands them to the
 * calculator, whose constructor does the remaining work.
 */
#include <benchmark/benchmark.h>

#include "CalibrationNativeLib/ReflectionRateData.h"
#include "Simulation/ModelChart.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionEstimateCoeff.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"

using namespace Tarvo7CalibrationNativeLib;

namespace {

// What the colour-ID writing computes from one chart: the estimation of the
// measured rows, their expansion to 256 tones and the calculator.
void WholeCalculation(benchmark::State& state)
{
    const auto weights = Tarvo7WeightTable().Weight();
    const auto coeff = Tarvo7ReflectionEstimateCoeff().ArrangedCoeff();
    // ReflectionRates() returns a reference into the temporary table, so plain auto must copy the
    // rows; a reference here would dangle after this statement. The same holds for ArrangedCoeff()
    // above.
    const auto base = Tarvo7BaseReflectionRateData().ReflectionRates();
    const Tarvo7CidCalcRange range;
    const Tarvo7ToneJumpTable toneJump;
    // Head 0 prints a little darker than the base rows, so that every
    // curve has something to correct.
    const auto measurement =
        Simulation::ChartPrinter(weights,
                                 ModelTest::BaseResponse([](const Simulation::PatchKind& k, int) {
                                     return k.head == 0 ? 0.95 : 1.0;
                                 }))
            .Measure();
    const Tarvo7ReflectionRateData::Sheets sheets = {measurement.SheetSpectra(0),
                                                     measurement.SheetSpectra(1)};
    const auto chartPatches = ModelTest::ChartPatches();
    for (auto _ : state) {
        // The estimation writes the weighted reflectance into the records it is given, so each
        // pass starts from a fresh copy. The copying is part of the measured time.
        auto patches = chartPatches;
        const auto rows = Tarvo7ReflectionRateData::EstimateReflectionRate(patches, sheets, weights,
                                                                           {10, 12}, coeff);
        const auto measured = CalibrationNativeLib::ReflectionRateData::ExpandTo256(rows);
        const Tarvo7CidCalculator calculator(measured, base, range, toneJump);
        benchmark::DoNotOptimize(calculator.GetCID());
    }
}
BENCHMARK(WholeCalculation)->Unit(benchmark::kMillisecond);

} // namespace
