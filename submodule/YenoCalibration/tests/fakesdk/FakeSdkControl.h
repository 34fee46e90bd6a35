// The control side of the fake instrument library that the binding tests
// load in place of the vendor's. Both kinds of the fake library forward
// every SDK call here, so the state below lives on while the binding loads
// and unloads them, and the tests read and set it directly. A program that
// loads the fake library on its own plays the session of a script file
// instead (FakeSdkScript.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define FAKE_SDK_API __attribute__((visibility("default")))

namespace FakeSdk {

using EventHandler = void (*)(void* device, std::int32_t event, void* context);

// One sample as the fake instrument returns it.
struct Sample
{
    float spectrum[36];
    float lab[3];
    float rgb[3];
};

// Back to a fresh instrument: one device, every call succeeding, no options,
// no samples, no handler, an empty log.
FAKE_SDK_API void Reset();

// The result of the function (named without prefix, e.g. "TriggerMeasurement")
// from now on; queued results come first, one per call.
FAKE_SDK_API void SetResult(const std::string& function, std::int32_t result);
FAKE_SDK_API void QueueResults(const std::string& function,
                               const std::vector<std::int32_t>& results);

// The option table. A key not in it makes GetOption answer 1. Queued reads of
// a key are answered first, one per read. A write of a failing key answers 1.
FAKE_SDK_API void SetOption(const std::string& key, const std::string& value);
FAKE_SDK_API void QueueOptionReads(const std::string& key, const std::vector<std::string>& values);
FAKE_SDK_API void FailOptionWrite(const std::string& key);
FAKE_SDK_API void AllowOptionWrite(const std::string& key);
FAKE_SDK_API std::string Option(const std::string& key);

// What GetDevices answers: its result, the count, and the handles of the
// list (no handles: the list pointer is left null).
FAKE_SDK_API void SetDevices(std::int32_t result, std::int32_t count,
                             const std::vector<void*>& handles);
// The handle the fake instrument hands out by default, and a second one.
FAKE_SDK_API void* FirstHandle();
FAKE_SDK_API void* SecondHandle();

// What GetNumberOfAvailableSamples answers, and the samples read back.
FAKE_SDK_API void SetSampleCount(std::int32_t count);
FAKE_SDK_API void SetSamples(const std::vector<Sample>& samples);

// Every SDK call in order ("SetOption MeasurementMode=ReflectanceSpot",
// "TriggerMeasurement", "GetSpectrum 0", ...), and what the tests note in
// between (the events a listener saw).
FAKE_SDK_API std::vector<std::string> Calls();
FAKE_SDK_API void ClearCalls();
FAKE_SDK_API void Note(const std::string& text);

// Calls the registered handler with these SDK event codes, one after the
// other, on a thread of the library's own; WaitForEvents joins it.
FAKE_SDK_API void RaiseEvents(const std::vector<std::int32_t>& codes);
FAKE_SDK_API void WaitForEvents();

// The library's side of the calls.
namespace Library {
FAKE_SDK_API std::int32_t Call(const std::string& function, const std::string& arguments);
FAKE_SDK_API std::int32_t GetOption(const char* key, char* buffer, std::int32_t* size);
FAKE_SDK_API std::int32_t SetOption(const char* key, const char* value);
FAKE_SDK_API std::int32_t GetDevices(void*** devices, std::int32_t* count);
FAKE_SDK_API std::int32_t SampleCount();
FAKE_SDK_API std::int32_t GetSpectrum(float* spectrum, std::int32_t index);
FAKE_SDK_API std::int32_t GetTriStimulus(float* values, std::int32_t index);
FAKE_SDK_API void Register(EventHandler handler, void* context);
} // namespace Library

} // namespace FakeSdk
