#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "Simulation/ChartLayout.h"
#include "Simulation/ChartPrinter.h"
#include "Simulation/Fnv1a.h"
#include "Simulation/ModelChart.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionEstimateCoeff.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "YenoCommonNative/NativeString.h"

namespace ModelTest {

inline std::string Ansi(const std::string& utf8)
{
    return YenoCommonNative::NativeString::UTF8ToSJIS(utf8);
}

struct ExpectedError
{
    int code;
    std::string function;
    int line; // 0: any line
    std::string message;
};

// Runs `action` and checks that it throws the calibration exception described.
template <typename Action> void ExpectError(Action action, const ExpectedError& expected)
{
    try {
        action();
        ADD_FAILURE() << "nothing thrown; expected " << expected.function;
    } catch (const CalibrationRuntimeException& e) {
        EXPECT_EQ(static_cast<int>(e.Code()), expected.code);
        EXPECT_EQ(e.Function(), expected.function);
        if (expected.line != 0) {
            EXPECT_EQ(e.Line(), expected.line);
        }
        EXPECT_EQ(std::string(e.what()), expected.message);
    }
}

inline ExpectedError InternalError(const std::string& function)
{
    return {3, "Tarvo7CalibrationNativeLib::" + function, 0, "Internal error."};
}

using Simulation::Fnv1a;

// The model's numbers for one measured chart, made the way the colour-ID
// writing makes them.
struct ModelRun
{
    std::vector<Tarvo7CalibrationNativeLib::Tarvo7ReflectionRateData::PatchInfo> patches;
    std::vector<std::array<double, 7>> levels;
    std::vector<std::array<double, 256>> measured;
    std::unique_ptr<Tarvo7CalibrationNativeLib::Tarvo7CidCalculator> calculator;
};

// Measures the chart of `response`, estimates the rows and builds the
// calculator (unless `calculate` is false).
inline ModelRun RunModel(const Simulation::ChartPrinter::ToneResponse& response,
                         std::pair<int, int> fid, bool calculate = true)
{
    using namespace Tarvo7CalibrationNativeLib;
    const auto weights = Tarvo7WeightTable().Weight();
    const auto chart = Simulation::ChartPrinter(weights, response).Measure();
    const Tarvo7ReflectionRateData::Sheets sheets = {chart.SheetSpectra(0), chart.SheetSpectra(1)};

    ModelRun run;
    run.patches = ChartPatches();
    run.levels = Tarvo7ReflectionRateData::EstimateReflectionRate(
        run.patches, sheets, weights, fid, Tarvo7ReflectionEstimateCoeff().ArrangedCoeff());
    run.measured = CalibrationNativeLib::ReflectionRateData::ExpandTo256(run.levels);
    if (calculate) {
        run.calculator = std::make_unique<Tarvo7CidCalculator>(
            run.measured, Tarvo7BaseReflectionRateData().ReflectionRates(), Tarvo7CidCalcRange(),
            Tarvo7ToneJumpTable());
    }
    return run;
}

} // namespace ModelTest
