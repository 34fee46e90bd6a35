// Runs the model calibration without hardware: a simulated printer prints
// the four calibration pages, the simulated instrument measures them, and the
// model turns the two sheets and the FID pair into the colour ID and the
// head-correction table, as the colour-ID writing does before it talks to
// the printer. `--help` says what the options mean.

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine/CommandLine.h"
#include "ModelReport/ModelReport.h"
#include "Simulation/ModelChart.h"
#include "Simulation/ResponseArguments.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "YenoCommonNative/Exception.h"

namespace {

constexpr const char* Usage =
    "usage: yeno-model-calibration [--fid F1M,F2M] [--head H=FACTOR[,H=FACTOR]...]... [--help]\n"
    "       [--version]\n";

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
    "  --version       the program's version.\n"
    "\n"
    "Exit status: 0 done, 1 the calculation refused the chart, 2 a bad argument.\n";

constexpr CommandLine::Program Program{"yeno-model-calibration", Usage, Help};
const CommandLine::Grammar Syntax{{}, {"--fid", "--head"}};

struct Options
{
    std::pair<int, int> fid{0, 0};
    bool fidGiven = false;
    std::map<int, double> headFactor;
    bool help = false;
};

// Takes one word of the command line into `options`; the message when it
// is refused.
std::string Take(const CommandLine::Word& word, Options& options)
{
    if (word.option == "--help") {
        options.help = true;
        return {};
    }
    if (word.option == "--head")
        return Simulation::ParseHeadFactors(word.value, options.headFactor);
    if (options.fidGiven) return "--fid is given twice";
    options.fidGiven = true;
    return Simulation::ParseFidPair(word.value, options.fid);
}

// The colour ID with its key, a line per head and slot.
void PrintCid(const std::vector<std::uint8_t>& cid)
{
    std::printf("Colour ID: %zu values, one per measured row.\n%s%s", cid.size(),
                ModelReport::CidKey, ModelReport::CidTable(cid).c_str());
}

// The model's results for the chart that a simulated printer with the
// options' heads prints, as the simulated instrument measures it.
ModelReport::ModelResult CalculateSimulatedChart(const Options& options)
{
    const auto response = ModelTest::BaseResponse([&](const Simulation::PatchKind& kind, int) {
        auto found = options.headFactor.find(kind.head);
        return found == options.headFactor.end() ? 1.0 : found->second;
    });
    const auto weights = Tarvo7CalibrationNativeLib::Tarvo7WeightTable().Weight();
    const auto chart = Simulation::ChartPrinter(weights, response).Measure();
    auto patches = ModelTest::ChartPatches();
    return ModelReport::Calculate(patches, {chart.SheetSpectra(0), chart.SheetSpectra(1)},
                                  options.fid);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const auto status = CommandLine::Start(Program, options, argc, argv, Syntax, Take))
        return *status;
    try {
        const auto result = CalculateSimulatedChart(options);
        PrintCid(result.cid);
        ModelReport::PrintHeadCorrection(stdout, result.headCorrection);
    } catch (const YenoCommonNative::Exception& e) {
        std::fprintf(stderr, "%s: model calibration failed: %s\n%s", Program.name, e.what(),
                     ModelReport::RefusalDetails(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: model calibration failed: %s\n", Program.name, e.what());
        return 1;
    }
    return 0;
}
