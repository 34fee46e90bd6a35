#include "FakeSdkControl.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "FakeSdkScript.h"

namespace FakeSdk {

namespace {

struct State
{
    std::map<std::string, std::int32_t> results;
    std::map<std::string, std::deque<std::int32_t>> queuedResults;
    std::map<std::string, std::string> options;
    std::map<std::string, std::deque<std::string>> queuedReads;
    std::set<std::string> failingWrites;
    std::int32_t devicesResult = 0;
    std::int32_t deviceCount = 1;
    std::vector<void*> handles;
    std::int32_t sampleCount = 0;
    std::vector<Sample> samples;
    std::vector<std::string> calls;
    EventHandler handler = nullptr;
    void* context = nullptr;

    // A session from a script file: the strips the person scans, whether
    // the scanning has begun, and the instrument's LED writes, by which the
    // person sees that a press was noticed.
    bool scripted = false;
    std::vector<std::vector<Sample>> strips;
    bool scanning = false;
    bool stopPerson = false;
    unsigned long ledWrites = 0;
};

std::mutex mutex;
State state;
std::thread eventThread;
// The person at the scripted instrument, and what wakes them early.
std::thread personThread;
std::condition_variable personWake;
char firstDevice;
char secondDevice;

// How long the person presses again while the instrument does not react
// (it is still finishing its calibration), and how often.
constexpr auto PersonPatience = std::chrono::seconds(30);
constexpr auto PressAgainAfter = std::chrono::milliseconds(1);

std::int32_t TakeResult(const std::string& function)
{
    auto queued = state.queuedResults.find(function);
    if (queued != state.queuedResults.end() && !queued->second.empty()) {
        const std::int32_t result = queued->second.front();
        queued->second.pop_front();
        return result;
    }
    auto fixed = state.results.find(function);
    return fixed == state.results.end() ? 0 : fixed->second;
}

void Log(const std::string& function, const std::string& arguments)
{
    state.calls.push_back(arguments.empty() ? function : function + " " + arguments);
}

// Presses the button and returns true when the instrument noticed (its LED
// changed during the press); a press it did not notice is repeated a moment
// later, until the person's patience ends or they are told to stop.
bool PressUntilNoticed()
{
    const auto deadline = std::chrono::steady_clock::now() + PersonPatience;
    std::unique_lock lock(mutex);
    for (;;) {
        if (state.stopPerson) return false;
        const unsigned long seen = state.ledWrites;
        const EventHandler handler = state.handler;
        void* const context = state.context;
        lock.unlock();
        if (handler != nullptr) handler(&firstDevice, 1, context);
        lock.lock();
        if (state.ledWrites != seen) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        personWake.wait_for(lock, PressAgainAfter, [] { return state.stopPerson; });
    }
}

// The person scans the strips in order: each goes under the instrument and
// takes three presses.
void Person()
{
    for (std::size_t strip = 0;; ++strip) {
        {
            std::lock_guard lock(mutex);
            if (state.stopPerson || strip >= state.strips.size()) return;
            state.samples = state.strips[strip];
            state.sampleCount = static_cast<std::int32_t>(state.samples.size());
        }
        for (int press = 0; press < 3; ++press) {
            if (!PressUntilNoticed()) return;
        }
    }
}

void StopPerson()
{
    std::thread person;
    {
        std::lock_guard lock(mutex);
        state.stopPerson = true;
        person.swap(personThread);
    }
    personWake.notify_all();
    if (!person.joinable()) return;
    // The person's own press may end in the release of the library.
    if (person.get_id() == std::this_thread::get_id()) {
        person.detach();
    } else {
        person.join();
    }
}

// Called with the lock held: what a scripted instrument does on a call.
void FollowScript(const std::string& function)
{
    if (function == "TriggerMeasurement") {
        // The i1Pro 2 reports the direction of the pass it measured.
        const auto direction = state.options.find("ScanDirectionKey");
        if (direction != state.options.end() && direction->second == "1") {
            state.options["LastScanDirectionKey"] = "1";
        } else if (direction != state.options.end() && direction->second == "2") {
            state.options["LastScanDirectionKey"] = "-1";
        }
    } else if (function == "Calibrate" && !state.scanning) {
        // The scan mode's calibration is the last; then the scanning begins.
        const std::string& mode = state.options["MeasurementMode"];
        if (mode == "ReflectanceScan" || mode == "DualReflectanceScan") {
            state.scanning = true;
            state.stopPerson = false;
            personThread = std::thread(Person);
        }
    }
}

void LoadScript(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto script = Script::Parse(text);
    std::lock_guard lock(mutex);
    if (!in.is_open() || !script) {
        // No instrument answers, so the program says so instead of waiting.
        std::fprintf(stderr, "fake instrument: can not read the session file %s\n", path);
        state.devicesResult = 1;
        return;
    }
    // A fresh instrument, as after Reset, with the session's options.
    state.handles = {&firstDevice};
    for (const auto& [key, value] : script->options) state.options[key] = value;
    state.strips = script->strips;
    state.scripted = true;
}

// A program that loads the fake library itself gets its session from the
// file that the environment names.
[[maybe_unused]] const bool scriptLoaded = [] {
    const char* path = std::getenv(ScriptVariable);
    if (path == nullptr) return false;
    LoadScript(path);
    return true;
}();

// The library may be unloaded while the person is still at it.
struct PersonLeaves
{
    ~PersonLeaves() { StopPerson(); }
} personLeaves;

} // namespace

void Reset()
{
    StopPerson();
    WaitForEvents();
    std::lock_guard lock(mutex);
    state = State();
    state.handles = {&firstDevice};
}

void SetResult(const std::string& function, std::int32_t result)
{
    std::lock_guard lock(mutex);
    state.results[function] = result;
}

void QueueResults(const std::string& function, const std::vector<std::int32_t>& results)
{
    std::lock_guard lock(mutex);
    auto& queue = state.queuedResults[function];
    queue.insert(queue.end(), results.begin(), results.end());
}

void SetOption(const std::string& key, const std::string& value)
{
    std::lock_guard lock(mutex);
    state.options[key] = value;
}

void QueueOptionReads(const std::string& key, const std::vector<std::string>& values)
{
    std::lock_guard lock(mutex);
    auto& queue = state.queuedReads[key];
    queue.insert(queue.end(), values.begin(), values.end());
}

void FailOptionWrite(const std::string& key)
{
    std::lock_guard lock(mutex);
    state.failingWrites.insert(key);
}

void AllowOptionWrite(const std::string& key)
{
    std::lock_guard lock(mutex);
    state.failingWrites.erase(key);
}

std::string Option(const std::string& key)
{
    std::lock_guard lock(mutex);
    auto found = state.options.find(key);
    return found == state.options.end() ? std::string() : found->second;
}

void SetDevices(std::int32_t result, std::int32_t count, const std::vector<void*>& handles)
{
    std::lock_guard lock(mutex);
    state.devicesResult = result;
    state.deviceCount = count;
    state.handles = handles;
}

void* FirstHandle()
{
    return &firstDevice;
}
void* SecondHandle()
{
    return &secondDevice;
}

void SetSampleCount(std::int32_t count)
{
    std::lock_guard lock(mutex);
    state.sampleCount = count;
}

void SetSamples(const std::vector<Sample>& samples)
{
    std::lock_guard lock(mutex);
    state.samples = samples;
}

std::vector<std::string> Calls()
{
    std::lock_guard lock(mutex);
    return state.calls;
}

void ClearCalls()
{
    std::lock_guard lock(mutex);
    state.calls.clear();
}

void Note(const std::string& text)
{
    std::lock_guard lock(mutex);
    state.calls.push_back(text);
}

void RaiseEvents(const std::vector<std::int32_t>& codes)
{
    WaitForEvents();
    eventThread = std::thread([codes] {
        for (std::int32_t code : codes) {
            EventHandler handler;
            void* context;
            {
                std::lock_guard lock(mutex);
                handler = state.handler;
                context = state.context;
            }
            if (handler != nullptr) handler(&firstDevice, code, context);
        }
    });
}

void WaitForEvents()
{
    if (eventThread.joinable()) eventThread.join();
}

namespace Library {

std::int32_t Call(const std::string& function, const std::string& arguments)
{
    {
        std::lock_guard lock(mutex);
        Log(function, arguments);
        const std::int32_t result = TakeResult(function);
        if (!state.scripted || result != 0) return result;
        FollowScript(function);
        if (function != "SetGlobalOption" || arguments != "Reset=All") return result;
    }
    // The binding resets the library just before it unloads it.
    StopPerson();
    return 0;
}

std::int32_t GetOption(const char* key, char* buffer, std::int32_t* size)
{
    std::lock_guard lock(mutex);
    Log("GetOption", key);
    const std::int32_t result = TakeResult("GetOption");
    if (result != 0) return result;
    std::string value;
    auto queued = state.queuedReads.find(key);
    if (queued != state.queuedReads.end() && !queued->second.empty()) {
        value = queued->second.front();
        queued->second.pop_front();
    } else {
        auto found = state.options.find(key);
        if (found == state.options.end()) return 1;
        value = found->second;
    }
    // A value as long as the buffer or longer fills it without terminator.
    const std::size_t room = *size > 0 ? static_cast<std::size_t>(*size) : 0;
    std::memcpy(buffer, value.c_str(), std::min(value.size() + 1, room));
    return 0;
}

std::int32_t SetOption(const char* key, const char* value)
{
    std::lock_guard lock(mutex);
    Log("SetOption", std::string(key) + "=" + value);
    const std::int32_t result = TakeResult("SetOption");
    if (result != 0) return result;
    if (state.failingWrites.count(key) != 0) return 1;
    state.options[key] = value;
    if (std::strcmp(key, "IndicatorLedKey") == 0) ++state.ledWrites;
    return 0;
}

std::int32_t GetDevices(void*** devices, std::int32_t* count)
{
    std::lock_guard lock(mutex);
    Log("GetDevices", "");
    *devices = state.handles.empty() ? nullptr : state.handles.data();
    *count = state.deviceCount;
    return state.devicesResult;
}

std::int32_t SampleCount()
{
    std::lock_guard lock(mutex);
    Log("GetNumberOfAvailableSamples", "");
    return state.sampleCount;
}

std::int32_t GetSpectrum(float* spectrum, std::int32_t index)
{
    std::lock_guard lock(mutex);
    Log("GetSpectrum", std::to_string(index));
    const std::int32_t result = TakeResult("GetSpectrum");
    if (result == 0 && index >= 0 && static_cast<std::size_t>(index) < state.samples.size()) {
        std::memcpy(spectrum, state.samples[index].spectrum, sizeof(float) * 36);
    }
    return result;
}

std::int32_t GetTriStimulus(float* values, std::int32_t index)
{
    std::lock_guard lock(mutex);
    const std::string space = state.options["ColorSpaceDescription.Type"];
    Log("GetTriStimulus", std::to_string(index));
    const std::int32_t result = TakeResult("GetTriStimulus");
    if (result == 0 && index >= 0 && static_cast<std::size_t>(index) < state.samples.size()) {
        const Sample& sample = state.samples[index];
        if (space == "CIELab") std::memcpy(values, sample.lab, sizeof(float) * 3);
        if (space == "RGB") std::memcpy(values, sample.rgb, sizeof(float) * 3);
    }
    return result;
}

void Register(EventHandler handler, void* context)
{
    std::lock_guard lock(mutex);
    Log("RegisterDeviceEventHandler", "");
    state.handler = handler;
    state.context = context;
}

} // namespace Library

} // namespace FakeSdk
