// Runs the model calibration without hardware: a simulated printer prints
// the four calibration pages, the simulated instrument measures them, and the
// model turns the two sheets and the FID pair into the colour ID and the
// head-correction table, as the colour-ID writing does before it talks to
// the printer.
//
//   yeno-model-calibration [--fid F1M,F2M] [--head H=FACTOR]...
//
// --head scales the reflectance that head H (0..2) prints at every tone, so
// 0.9 makes it darker than the model's base and 1.1 lighter.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "CalibrationNativeLib/ReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionEstimateCoeff.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "TestData/ModelChart.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: yeno-model-calibration [--fid F1M,F2M] [--head H=FACTOR]...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Tarvo7CalibrationNativeLib;
    std::pair<int, int> fid{0, 0};
    std::map<int, double> headFactor;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (option == "--fid") {
            if (std::sscanf(value.c_str(), "%d,%d", &fid.first, &fid.second) != 2) return Usage();
        } else if (option == "--head") {
            int head = 0;
            double factor = 1.0;
            if (std::sscanf(value.c_str(), "%d=%lf", &head, &factor) != 2 || head < 0 ||
                head > 2 || !(factor > 0.0)) {
                return Usage();
            }
            headFactor[head] = factor;
        } else {
            return Usage();
        }
    }

    try {
        const auto response = ModelTest::BaseResponse([&](const TestData::PatchKind& kind, int) {
            auto found = headFactor.find(kind.head);
            return found == headFactor.end() ? 1.0 : found->second;
        });
        const auto weights = Tarvo7WeightTable().Weight();
        const auto chart = TestData::ChartPrinter(weights, response).Measure();
        const Tarvo7ReflectionRateData::Sheets sheets = {chart.SheetSpectra(0),
                                                         chart.SheetSpectra(1)};
        auto patches = ModelTest::ChartPatches();
        const auto levels = Tarvo7ReflectionRateData::EstimateReflectionRate(
            patches, sheets, weights, fid,
            Tarvo7ReflectionEstimateCoeff().ArrangedCoeff());
        Tarvo7CidCalculator calculator(CalibrationNativeLib::ReflectionRateData::ExpandTo256(levels),
                                       Tarvo7BaseReflectionRateData().ReflectionRates(),
                                       Tarvo7CidCalcRange(), Tarvo7ToneJumpTable());

        const auto cid = calculator.GetCID();
        std::printf("CID (%zu values, rows by head, slot and nozzle):\n", cid.size());
        for (std::size_t i = 0; i < cid.size(); ++i) {
            std::printf("%3u%s", cid[i], (i + 1) % 12 == 0 ? "\n" : " ");
        }
        const auto table = calculator.GetHeadCorrection();
        std::printf("Head correction (%zu records of 65 bytes, printer order):\n",
                    table.size() / 65);
        for (std::size_t i = 0; i < table.size(); ++i) {
            std::printf("%02X%s", table[i], (i + 1) % 65 == 0 ? "\n" : "");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "model calibration failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
