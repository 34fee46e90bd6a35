// Timings of the calibration manager's own work: reading a regulation
// resource of the 70 tables the colour-ID writing looks up.
#include <benchmark/benchmark.h>

#include <string>

#include "Tarvo7DRIMNative/RegurationResource.h"
#include "TestData/RegulationImage.h"
#include "TestSupport/TemporaryFolder.h"

namespace {

// 70 tables of their own, none shared, as a file of about 4.5 MB.
std::vector<std::uint8_t> SeventyTables()
{
    TestData::RegulationImage image;
    int seed = 0;
    for (const auto& key : TestData::RegulationImage::CidKeys()) {
        ++seed;
        image.AddEntry(
            key, image.AddTable(TestData::RegulationImage::MakeTable([seed](int row, int col) {
                return static_cast<std::uint8_t>(row + col * seed);
            })));
    }
    return image.Bytes();
}

void ReadRegurationResourceFile(benchmark::State& state)
{
    const TestSupport::TemporaryFolder folder;
    const auto bytes = SeventyTables();
    const std::wstring path =
        TestSupport::Wide(folder.Write("regulation.bin", std::string(bytes.begin(), bytes.end())));
    for (auto _ : state) {
        Tarvo7DRIMNative::RegurationResource resource(path);
        benchmark::DoNotOptimize(resource.Infos().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(ReadRegurationResourceFile)->Unit(benchmark::kMillisecond);

} // namespace
