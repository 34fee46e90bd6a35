// Timings of the calibration manager's own work: reading a regulation
// resource of the 70 tables the colour-ID writing looks up, and one whole
// colour-ID writing against the simulated printer (model, limits, flash
// writes with their read-back, log files).
#include <benchmark/benchmark.h>

#include <string>

#include "Simulation/ModelChart.h"
#include "Simulation/RegulationImage.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "Tarvo7DRIMNative/RegurationResource.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "TestSupport/ManualTime.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/UsbFixture.h"
#include "YenoCommunication/USBManager.h"

namespace {

// 70 tables of their own, none shared, as a file of about 4.5 MB.
std::vector<std::uint8_t> SeventyTables()
{
    Simulation::RegulationImage image;
    int seed = 0;
    for (const auto& key : Simulation::RegulationImage::CidKeys()) {
        // Counting from 1 gives every table its own bytes: cell (row 10, col 100) with seed 3 is
        // 310, stored as 54 after the cast to a byte.
        ++seed;
        image.AddEntry(
            key, image.AddTable(Simulation::RegulationImage::MakeTable([seed](int row, int col) {
                return static_cast<std::uint8_t>(row + col * seed);
            })));
    }
    return image.Bytes();
}

// The file is made once, outside the timed loop. An iteration covers opening, reading and parsing
// it, and also freeing the resource, which goes out of scope at the end of the pass.
void ReadRegurationResourceFile(benchmark::State& state)
{
    const TestSupport::TemporaryFolder folder;
    const auto bytes = SeventyTables();
    const std::wstring path =
        TestSupport::Wide(folder.Write("regulation.bin", std::string(bytes.begin(), bytes.end())));
    for (auto _ : state) {
        Tarvo7DRIMNative::RegurationResource resource(path);
        // Uses the result so that the optimizer cannot drop the work being timed.
        benchmark::DoNotOptimize(resource.Infos().data());
    }
    // Total bytes over all iterations, from which the library reports a throughput.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(ReadRegurationResourceFile)->Unit(benchmark::kMillisecond);

void WriteColorIDToTheSimulatedPrinter(benchmark::State& state)
{
    const TestSupport::TemporaryFolder folder;
    // The settings, the regulation file and the manager's "./log" are relative paths, so the
    // directory must change before any of them is used. Being declared after the folder, this
    // scope ends first.
    const TestSupport::ScopedCurrentDirectory inFolder(folder.Path());
    folder.Write("settings.ini", "[ACCESS]\r\nPRINTER_ACCESS=0\r\n[OFFLINE]\r\n"
                                 "PRODUCT_NAME=BenchPrinter\r\n[FID]\r\nF1M=55\r\nF2M=60\r\n"
                                 "[FILES]\r\nreguration_resource=regulation.bin\r\n");
    std::string cid;
    // 236 lines with values kept in byte range: i = 50 gives 251 and i = 51 wraps to 0.
    for (int i = 0; i < 236; ++i) cid += std::to_string((i * 5 + 1) % 256) + "\n";
    folder.Write("offline/cid_from_hid.txt", cid);
    const auto bytes = SeventyTables();
    folder.Write("regulation.bin", std::string(bytes.begin(), bytes.end()));
    const TestSupport::UsbFixture bus;
    // Pauses are counted, not taken.
    const TestSupport::ManualTime time;
    // The name matches PRODUCT_NAME in the settings written above, which must exist by now.
    YenoCommunication::USBManager usb({L"BenchPrinter"});
    usb.Update();
    // The manager does not own the USB manager, which therefore has to be declared first to
    // outlive it. No operation uses the second pointer, so null will do.
    Tarvo7DRIMNative::Tarvo7DRIMManagerNative manager(&usb, nullptr);
    // The chart is measured once before timing starts, so the simulation of the print is not part
    // of the result.
    const auto chart =
        Simulation::ChartPrinter(Tarvo7CalibrationNativeLib::Tarvo7WeightTable().Weight(),
                                 ModelTest::BaseResponse())
            .Measure();
    // The pages are passed by const reference, so every pass writes from the same measurements.
    for (auto _ : state) manager.WriteColorID(chart.lab, chart.spectrum, L"BENCH");
}
BENCHMARK(WriteColorIDToTheSimulatedPrinter)->Unit(benchmark::kMillisecond);

} // namespace
