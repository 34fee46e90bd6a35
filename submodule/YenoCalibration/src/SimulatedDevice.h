// What the simulated i1Pro 2 and i1Pro 3 share: an option table as the SDK
// keeps one, the replay of the data files one strip per measurement, and the
// button thread that turns the down-arrow key into the instrument's button.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "YenoCalibration/DummyData.h"
#include "YenoCommonNative/Event.h"

namespace YenoCalibration {

// What tells the two instrument kinds apart.
struct SimulatedDeviceKind
{
    std::vector<std::pair<const char*, const char*>> defaultOptions;
    DummyDataSource dummyData;
    // The i1Pro 2 answers "1", "-1", "1", ... to "LastScanDirectionKey" and
    // takes a strip only on every second trigger in dual-scan mode.
    bool isPro2;
};

// Device is the derived class, whose address is the SDK device handle that
// the event handler receives.
template <typename Device> class SimulatedDevice
{
public:
    using EventHandler = void (*)(Device* device, std::int32_t event, void* context);

    // More patches than any strip the instrument scans in one pass; a larger
    // "PatchesPerLine" is refused rather than sizing the buffers.
    static constexpr int MaxPatchesPerLine = 1000;

    explicit SimulatedDevice(const SimulatedDeviceKind& kind);
    // Stops the button thread.
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    void ReadDummyData();
    void SetDefaultOptions();

    std::int32_t OpenDevice();
    std::int32_t CloseDevice();
    // 0, or 1 for a key that is not in the table, a null argument or a value
    // that does not fit into the buffer with its terminator.
    std::int32_t GetOption(const char* key, char* buffer, std::int32_t* bufferSize);
    // 0, or 1 for a null argument or a "PatchesPerLine" that is not a count
    // from 0 to MaxPatchesPerLine.
    std::int32_t SetOption(const char* key, const char* value);
    std::int32_t TriggerMeasurement();
    std::int32_t GetNumberOfAvailableSamples();
    // 0, or 1 (nothing written) for a null output or an index outside the
    // samples of the last measurement.
    std::int32_t GetSpectrum(float* spectrum, std::int32_t index);
    std::int32_t GetTriStimulus(float* tristimulus, std::int32_t index);
    std::int32_t ConnectionStatus() const { return connectionStatus.load(); }

    // Stores the handler and its context, then waits until no other thread is
    // inside a call of the handler it replaces, so that whoever withdraws a
    // handler (registers null) may free what that handler uses.
    EventHandler RegisterDeviceEventHandler(EventHandler handler, void* context);

    // The right mouse button: detach when open, otherwise attach.
    void ToggleConnection();

    // The replay queues, for the tests.
    std::size_t QueuedRecords() const;

protected:
    // Calls the registered handler with this device, the event code and the
    // context; does nothing while none is registered. An exception that
    // leaves the handler (a failed scan pass) ends here: nobody above a
    // polling thread could handle it.
    void CallHandler(std::int32_t event);

private:
    void ButtonThread(std::uint64_t generation);
    void TakeStrip();
    // Threads that have ended or are about to, except the calling one.
    std::vector<std::shared_ptr<std::thread>> TakeRetiredThreads();

    const SimulatedDeviceKind& kind_;

    // Options, buffers and queues; never held while the handler runs.
    mutable std::mutex dataMutex_;
    std::map<std::string, std::string> options;
    std::vector<LabRecord> currentLab;
    std::vector<SpectrumRecord> currentSpectra;
    std::deque<LabRecord> labQueue;
    std::deque<SpectrumRecord> spectrumQueue;

    // Opening and closing; never held while a thread is joined.
    std::mutex lifeMutex_;
    std::atomic<std::int32_t> connectionStatus{0};
    YenoCommonNative::Event started;
    std::shared_ptr<std::thread> buttonThread;
    // A button thread stops when the status leaves 3 or when a newer one has
    // been started, so a close and a quick reopen never leave two polling.
    std::atomic<std::uint64_t> buttonGeneration_{0};
    // A button thread that closed its own device (a handler that disposed of
    // the binding) cannot join itself; another thread joins it later.
    std::vector<std::shared_ptr<std::thread>> retiredThreads_;

    // The handler, and the calls of it under way on each thread; never held
    // while the handler runs.
    std::mutex handlerMutex_;
    std::condition_variable handlerIdle_;
    EventHandler eventHandler = nullptr;
    void* eventContext = nullptr;
    std::map<std::thread::id, int> callsInFlight_;
};

} // namespace YenoCalibration
