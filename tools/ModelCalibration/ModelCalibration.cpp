// Runs the model calibration without hardware: a simulated printer prints
// the four calibration pages, the simulated instrument measures them, and the
// model turns the two sheets and the FID pair into the colour ID and the
// head-correction table, as the colour-ID writing does before it talks to
// the printer. `--help` says what the options mean.

#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CalibrationNativeLib/ReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "TestData/ResponseArguments.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionEstimateCoeff.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "TestData/ModelChart.h"
#include "YenoCommonNative/Exception.h"

namespace {

using Tarvo7CalibrationNativeLib::Tarvo7CidCalculator;
using Dimensions = Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions;

constexpr const char* Usage =
    "usage: yeno-model-calibration [--fid F1M,F2M] [--head H=FACTOR[,H=FACTOR]...]... [--help]\n";

constexpr const char* Help =
    "Prints the four calibration pages on a simulated printer, measures them with\n"
    "the simulated instrument and computes, as the colour-ID writing does, the\n"
    "printer's colour ID and head-correction table.\n"
    "\n"
    "  --fid F1M,F2M   the FID values of heads 0 and 1, whole numbers (default 0,0),\n"
    "                  as the FID section of settings.ini gives them; head 2 takes\n"
    "                  their mean. They scale the estimate of the rows of wave 0\n"
    "                  dot 2, which the chart does not print.\n"
    "  --head H=FACTOR how head H (0, 1 or 2) prints: its reflectance at every tone\n"
    "                  is the model's base times FACTOR, a number above 0 (default\n"
    "                  1). 0.9 prints 10 % darker than the base, 1.1 10 % lighter.\n"
    "                  Heads 0 and 1 are corrected against head 2: with the other\n"
    "                  heads at 1, head 0 or 1 above 1.124, or head 2 below 0.893\n"
    "                  or above 2.340, is more than the model corrects, and the\n"
    "                  calculation is refused. Several heads: --head 0=0.9,1=1.05,\n"
    "                  or --head again.\n"
    "  --help          this text.\n"
    "\n"
    "Exit status: 0 done, 1 the calculation refused the chart, 2 a bad argument.\n";

int BadArgument(const std::string& why)
{
    std::fprintf(stderr, "yeno-model-calibration: %s\n%s", why.c_str(), Usage);
    return 2;
}

struct Options
{
    std::pair<int, int> fid{0, 0};
    std::map<int, double> headFactor;
    bool help = false;
};

// Fills `options`; returns the message for the first bad argument, or empty.
std::string ParseArguments(int argc, char** argv, Options& options)
{
    bool fidGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option != "--fid" && option != "--head")
            return "unknown option '" + option + "'";
        if (i + 1 >= argc)
            return option + " needs a value";
        const std::string value = argv[++i];
        if (option == "--fid") {
            if (fidGiven)
                return "--fid is given twice";
            if (auto bad = TestData::ParseFidPair(value, options.fid); !bad.empty())
                return bad;
            fidGiven = true;
            continue;
        }
        if (auto bad = TestData::ParseHeadFactors(value, options.headFactor); !bad.empty())
            return bad;
    }
    return {};
}

// What a refusal means for the printer, by the step that refused.
const char* Meaning(const std::string& function)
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

void PrintCid(const std::vector<std::uint8_t>& cid)
{
    std::printf(
        "Colour ID: %zu values, one per measured row, row = nozzle + 12 * (slot + 6 * head).\n"
        "Slots 0-2 are wave 0 dots 0-2, slots 3-5 wave 4 dots 0-2. 128 means the row\n"
        "prints as the model's base; below 128 the head prints darker than the base,\n"
        "above 128 lighter. Slot 2 is estimated from slot 1 and the FID pair; slot 4\n"
        "(wave 4 dot 1) is neither printed nor computed and stays 0.\n"
        "                          nozzle  0   1   2   3   4   5   6   7   8   9  10  11\n",
        cid.size());
    for (int head = 0; head < Dimensions::HeadCount; ++head) {
        for (int s = 0; s < Dimensions::SlotCount; ++s) {
            const int first = Dimensions::RowOfSlot(head, s, 0);
            std::printf("rows %3d-%3d head %d slot %d (wave %d dot %d)%s", first,
                        first + Dimensions::NozzleCount - 1, head, s, s < 3 ? 0 : 4, s % 3,
                        s == 4 ? " not computed:" : ":             ");
            for (int nozzle = 0; nozzle < Dimensions::NozzleCount; ++nozzle) {
                std::printf(" %3u", cid[static_cast<std::size_t>(first + nozzle)]);
            }
            std::printf("\n");
        }
    }
}

void PrintHeadCorrection(const std::vector<std::uint8_t>& table)
{
    const std::size_t recordSize = std::tuple_size_v<Tarvo7CidCalculator::Record>;
    std::printf(
        "Head correction: %zu records of %zu bytes in the printer's order (head 0, then 1;\n"
        "nozzles in the printer's order; slots 0-5), each the curve that maps the head's\n"
        "tones onto head 2's, in hex: byte 0 is 0, byte 1 the value at tone 4 minus 64,\n"
        "bytes 2-64 the slope changes, in 1/8 of a sixteenth tone per tone, of the\n"
        "segments up to tones 8, 12, ..., 252, 255. All zeros is the identity; the\n"
        "records of slot 4 are not computed and stay zero.\n",
        table.size() / recordSize, recordSize);
    std::size_t at = 0;
    for (int head = 0; head < Dimensions::CorrectedHeadCount; ++head) {
        for (int nozzle : Tarvo7CidCalculator::PrinterNozzleOrder) {
            for (int s = 0; s < Dimensions::SlotCount; ++s) {
                std::printf("head %d nozzle %2d slot %d: ", head, nozzle, s);
                for (std::size_t k = 0; k < recordSize; ++k)
                    std::printf("%02X", table[at++]);
                std::printf("\n");
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Tarvo7CalibrationNativeLib;
    Options options;
    if (const std::string bad = ParseArguments(argc, argv, options); !bad.empty()) {
        return BadArgument(bad);
    }
    if (options.help) {
        std::printf("%s\n%s", Usage, Help);
        return 0;
    }

    try {
        const auto response = ModelTest::BaseResponse([&](const TestData::PatchKind& kind, int) {
            auto found = options.headFactor.find(kind.head);
            return found == options.headFactor.end() ? 1.0 : found->second;
        });
        const auto weights = Tarvo7WeightTable().Weight();
        const auto chart = TestData::ChartPrinter(weights, response).Measure();
        const Tarvo7ReflectionRateData::Sheets sheets = {chart.SheetSpectra(0),
                                                         chart.SheetSpectra(1)};
        auto patches = ModelTest::ChartPatches();
        const auto levels = Tarvo7ReflectionRateData::EstimateReflectionRate(
            patches, sheets, weights, options.fid, Tarvo7ReflectionEstimateCoeff().ArrangedCoeff());
        Tarvo7CidCalculator calculator(CalibrationNativeLib::ReflectionRateData::ExpandTo256(levels),
                                       Tarvo7BaseReflectionRateData().ReflectionRates(),
                                       Tarvo7CidCalcRange(), Tarvo7ToneJumpTable());
        PrintCid(calculator.GetCID());
        PrintHeadCorrection(calculator.GetHeadCorrection());
    } catch (const YenoCommonNative::Exception& e) {
        std::fprintf(stderr,
                     "model calibration failed: %s\n"
                     "  refused by %s, line %d (code %d)\n"
                     "  meaning: %s.\n",
                     e.what(), e.Function().c_str(), e.Line(), static_cast<int>(e.Code()),
                     Meaning(e.Function()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "model calibration failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
