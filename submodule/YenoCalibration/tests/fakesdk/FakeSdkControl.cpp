#include "FakeSdkControl.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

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
};

std::mutex mutex;
State state;
std::thread eventThread;
char firstDevice;
char secondDevice;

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

} // namespace

void Reset()
{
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

void* FirstHandle() { return &firstDevice; }
void* SecondHandle() { return &secondDevice; }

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
    std::lock_guard lock(mutex);
    Log(function, arguments);
    return TakeResult(function);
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
