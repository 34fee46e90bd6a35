// The head-correction write of one calibration run against the simulated
// printer: building the header, the 74 write packets and the 148 read-back
// packets, and queueing the 148 replies the read-back takes. Bytes per
// second count what was sent and what was queued.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/DateTime.h"
#include "YenoPlatform/PlatformControl.h"

namespace {

constexpr int RecordBytes = 144 * 65;
constexpr int BlockBytes = 109 + RecordBytes;
// Every read-back reply: 8 digits of address and 2 per byte.
constexpr int QueuedBytes = 148 * 8 + 2 * BlockBytes;

void WriteHeadCorrection(benchmark::State& state)
{
    TestSupport::TemporaryFolder folder;
    TestSupport::ScopedCurrentDirectory directory(folder.Path());
    const auto previousSleep = YenoPlatform::SetSleepFunction([](DWORD) {});
    const auto capture = folder.Path() / "bench_ReceiveCommand.bin";

    std::vector<std::uint8_t> records(RecordBytes);
    for (int i = 0; i < RecordBytes; ++i) records[i] = static_cast<std::uint8_t>(i * 13);
    const YenoCommonNative::DateTime time(2026, 11, 30, 13, 5, 9);

    std::shared_ptr<YenoCommunication::Printer> printer;
    std::uintmax_t sentPerWrite = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        // A fresh capture file now and then keeps the folder small.
        if (done % 256 == 0) {
            state.PauseTiming();
            printer.reset();
            printer = std::make_shared<YenoCommunication::Printer>(false, L"bench");
            state.ResumeTiming();
        }
        const auto before = sentPerWrite == 0 ? std::filesystem::file_size(capture) : 0;
        CalibrationNativeLib::Tarvo7FACommand command(printer);
        command.WriteHeadCorrection(records, time);
        if (sentPerWrite == 0) sentPerWrite = std::filesystem::file_size(capture) - before;
        ++done;
    }
    YenoPlatform::SetSleepFunction(previousSleep);
    state.SetBytesProcessed(done * static_cast<std::int64_t>(sentPerWrite + QueuedBytes));
    state.counters["sent"] = static_cast<double>(sentPerWrite);
    state.counters["queued"] = QueuedBytes;
}
BENCHMARK(WriteHeadCorrection)->Unit(benchmark::kMicrosecond);

} // namespace
