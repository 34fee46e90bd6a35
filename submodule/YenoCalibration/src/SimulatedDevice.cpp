#include "SimulatedDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "EyeOneProKinds.h"
#include "SimulatedDevices.h"
#include "YenoCommonNative/Utility.h"
#include "win32/Input.h"
#include "win32/Synch.h"

namespace YenoCalibration {
namespace {

// The device events are sent with the codes of the device's own SDK.
template <typename Device> using SdkOf = typename EyeOneProKindOf<Device>::Kind;

constexpr std::int32_t StatusOpen = 3;
constexpr std::int32_t StatusClosed = 1;
constexpr DWORD ButtonPollMilliseconds = 10;

// Every second trigger of the process in dual-scan mode, whichever i1Pro 2
// device it reaches.
std::atomic<int> dualScanToggle{0};

bool IsDown(int virtualKey)
{
    return GetKeyState(virtualKey) < 0;
}

// The C library's atoi, without its undefined result for numbers out of
// range: false for those.
bool AtoiInRange(const char* text, long low, long high, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

template <typename Device>
SimulatedDevice<Device>::SimulatedDevice(const SimulatedDeviceKind& kind) : kind_(kind)
{
}

template <typename Device> SimulatedDevice<Device>::~SimulatedDevice()
{
    CloseDevice();
    for (auto& thread : TakeRetiredThreads()) thread->join();
}

template <typename Device> void SimulatedDevice<Device>::ReadDummyData()
{
    std::deque<LabRecord> lab;
    std::deque<SpectrumRecord> spectra;
    YenoCalibration::ReadDummyData(kind_.dummyData, lab, spectra);
    std::lock_guard lock(dataMutex_);
    labQueue.insert(labQueue.end(), lab.begin(), lab.end());
    spectrumQueue.insert(spectrumQueue.end(), spectra.begin(), spectra.end());
}

template <typename Device> void SimulatedDevice<Device>::SetDefaultOptions()
{
    connectionStatus = 0;
    std::lock_guard lock(dataMutex_);
    options.clear();
    for (const auto& [key, value] : kind_.defaultOptions) options[key] = value;
}

template <typename Device> std::int32_t SimulatedDevice<Device>::OpenDevice()
{
    std::vector<std::shared_ptr<std::thread>> retired;
    {
        std::lock_guard lock(lifeMutex_);
        if (buttonThread) return 0;
        SetDefaultOptions();
        connectionStatus = StatusOpen;
        const std::uint64_t generation = ++buttonGeneration_;
        buttonThread =
            std::make_shared<std::thread>([this, generation] { ButtonThread(generation); });
        // The thread signals before anything else, so this wait ends.
        started.Wait();
        retired = TakeRetiredThreads();
    }
    for (auto& thread : retired) thread->join();
    return 0;
}

template <typename Device> std::int32_t SimulatedDevice<Device>::CloseDevice()
{
    std::vector<std::shared_ptr<std::thread>> ending;
    {
        std::lock_guard lock(lifeMutex_);
        connectionStatus = StatusClosed;
        if (buttonThread) {
            retiredThreads_.push_back(std::move(buttonThread));
            buttonThread.reset();
        }
        ending = TakeRetiredThreads();
    }
    // Outside the lock: the thread may be finishing a scan pass whose
    // handler closes this device too.
    for (auto& thread : ending) thread->join();
    return 0;
}

template <typename Device>
std::vector<std::shared_ptr<std::thread>> SimulatedDevice<Device>::TakeRetiredThreads()
{
    std::vector<std::shared_ptr<std::thread>> taken;
    const auto self = std::this_thread::get_id();
    auto keep = std::partition(retiredThreads_.begin(), retiredThreads_.end(),
                               [self](const auto& thread) { return thread->get_id() == self; });
    taken.assign(std::make_move_iterator(keep), std::make_move_iterator(retiredThreads_.end()));
    retiredThreads_.erase(keep, retiredThreads_.end());
    return taken;
}

template <typename Device> void SimulatedDevice<Device>::ButtonThread(std::uint64_t generation)
{
    started.SetEvent();
    // A press is the change from up to down: a key held over many polls is
    // one press. A key already down when the thread starts counts as pressed.
    bool wasDown = false;
    while (connectionStatus == StatusOpen && buttonGeneration_ == generation) {
        const bool down = IsDown(VK_DOWN);
        if (down && !wasDown) CallHandler(SdkOf<Device>::buttonPressedEvent);
        wasDown = down;
        Sleep(ButtonPollMilliseconds);
    }
}

template <typename Device>
std::int32_t SimulatedDevice<Device>::GetOption(const char* key, char* buffer,
                                                std::int32_t* bufferSize)
{
    if (key == nullptr || buffer == nullptr || bufferSize == nullptr || *bufferSize < 1) return 1;
    buffer[0] = '\0';
    std::lock_guard lock(dataMutex_);
    const auto found = options.find(key);
    if (found == options.end()) return 1;
    std::string& value = found->second;
    if (value.size() + 1 > static_cast<std::size_t>(*bufferSize)) return 1;
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    // Each read of the direction turns the stored answer round for the next
    // one, so that reads give "1", "-1", "1", ...: the i1Pro 2 binding reads
    // it once after each pass and wants "1" after the first and "-1" after
    // the second, as a real instrument answers over a strip scanned right,
    // then left. The turn is on the read, not on the pass, so a further read
    // (a test's, say) moves the answers on by one.
    if (kind_.isPro2 && found->first == "LastScanDirectionKey") {
        value = value == "-1" ? "1" : "-1";
    }
    return 0;
}

template <typename Device>
std::int32_t SimulatedDevice<Device>::SetOption(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr) return 1;
    const bool isPatchCount = std::strcmp(key, "PatchesPerLine") == 0;
    int patches = 0;
    if (isPatchCount && !AtoiInRange(value, 0, MaxPatchesPerLine, patches)) return 1;
    std::lock_guard lock(dataMutex_);
    options[key] = value;
    if (isPatchCount) {
        currentLab.resize(static_cast<std::size_t>(patches));
        currentSpectra.resize(static_cast<std::size_t>(patches));
    }
    return 0;
}

template <typename Device> std::int32_t SimulatedDevice<Device>::TriggerMeasurement()
{
    std::lock_guard lock(dataMutex_);
    if (kind_.isPro2 && options["MeasurementMode"] == "DualReflectanceScan") {
        // The first pass of the i1Pro 2 binding measures nothing new; the
        // second takes the strip. fetch_xor gives the value before the flip,
        // and ^ 1 the value after it, which is what the test is on: the
        // first trigger of the process sets it and takes nothing, the
        // second clears it and takes the strip. The toggle is never reset,
        // so the pairing runs on across passes and devices.
        if ((dualScanToggle.fetch_xor(1) ^ 1) != 0) return 0;
    }
    TakeStrip();
    return 0;
}

template <typename Device> void SimulatedDevice<Device>::TakeStrip()
{
    // When the files hold no more records, the rest of the strip reads as
    // zeros: the count stays PatchesPerLine, as the bindings expect.
    for (std::size_t i = 0; i < currentLab.size(); ++i) {
        if (labQueue.empty() || spectrumQueue.empty()) {
            currentLab[i] = {};
            currentSpectra[i] = {};
            continue;
        }
        currentLab[i] = labQueue.front();
        labQueue.pop_front();
        currentSpectra[i] = spectrumQueue.front();
        spectrumQueue.pop_front();
    }
}

template <typename Device> std::int32_t SimulatedDevice<Device>::GetNumberOfAvailableSamples()
{
    std::lock_guard lock(dataMutex_);
    return static_cast<std::int32_t>(currentLab.size());
}

template <typename Device>
std::int32_t SimulatedDevice<Device>::GetSpectrum(float* spectrum, std::int32_t index)
{
    std::lock_guard lock(dataMutex_);
    if (spectrum == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= currentSpectra.size()) {
        return 1;
    }
    const auto& record = currentSpectra[static_cast<std::size_t>(index)];
    std::copy(record.begin(), record.end(), spectrum);
    return 0;
}

template <typename Device>
std::int32_t SimulatedDevice<Device>::GetTriStimulus(float* tristimulus, std::int32_t index)
{
    std::lock_guard lock(dataMutex_);
    if (tristimulus == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= currentLab.size()) {
        return 1;
    }
    const LabRecord& lab = currentLab[static_cast<std::size_t>(index)];
    const auto found = options.find("ColorSpaceDescription.Type");
    const std::string type = found == options.end() ? std::string() : found->second;
    if (type == "CIELab") {
        std::copy(lab.begin(), lab.end(), tristimulus);
    } else if (type == "RGB") {
        const COLORREF colour = YenoCommonNative::Utility::LabToRGB(lab[0], lab[1], lab[2]);
        tristimulus[0] = static_cast<float>(colour & 0xFF);
        tristimulus[1] = static_cast<float>((colour >> 8) & 0xFF);
        tristimulus[2] = static_cast<float>((colour >> 16) & 0xFF);
    }
    return 0;
}

template <typename Device>
typename SimulatedDevice<Device>::EventHandler
SimulatedDevice<Device>::RegisterDeviceEventHandler(EventHandler handler, void* context)
{
    std::unique_lock lock(handlerMutex_);
    eventHandler = handler;
    eventContext = context;
    // Calls on this thread are the caller's own (a handler that replaces
    // itself); waiting for them would never end.
    const auto self = std::this_thread::get_id();
    handlerIdle_.wait(lock, [&] {
        return std::all_of(callsInFlight_.begin(), callsInFlight_.end(),
                           [self](const auto& calls) { return calls.first == self; });
    });
    return handler;
}

template <typename Device> void SimulatedDevice<Device>::CallHandler(std::int32_t event)
{
    const auto self = std::this_thread::get_id();
    EventHandler handler = nullptr;
    void* context = nullptr;
    {
        std::lock_guard lock(handlerMutex_);
        handler = eventHandler;
        context = eventContext;
        if (handler == nullptr) return;
        ++callsInFlight_[self];
    }
    try {
        handler(static_cast<Device*>(this), event, context);
    } catch (...) {
        // The pass that failed has ended; the instrument keeps polling.
    }
    {
        std::lock_guard lock(handlerMutex_);
        if (--callsInFlight_[self] == 0) callsInFlight_.erase(self);
    }
    handlerIdle_.notify_all();
}

template <typename Device> void SimulatedDevice<Device>::ToggleConnection()
{
    if (connectionStatus == StatusOpen) {
        CallHandler(SdkOf<Device>::deviceDetachedEvent);
        CloseDevice();
    } else {
        // The binding opens the instrument while it handles the attach.
        CallHandler(SdkOf<Device>::deviceAttachedEvent);
        std::lock_guard lock(lifeMutex_);
        connectionStatus = StatusOpen;
    }
}

template <typename Device> std::size_t SimulatedDevice<Device>::QueuedRecords() const
{
    std::lock_guard lock(dataMutex_);
    return labQueue.size();
}

template class SimulatedDevice<I1_Device_>;
template class SimulatedDevice<I1PRO3_Device_>;

} // namespace YenoCalibration
