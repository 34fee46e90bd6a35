// A stand-in for the instrument vendor's run-time library, built as one
// library per kind (FAKE_SDK_PREFIX I1_ or I1PRO3_) and as variants that
// lack one export (FAKE_SDK_OMIT_<name>). Each export forwards to the
// control library, which the tests drive.
#include <cstdint>
#include <string>

#include "FakeSdkControl.h"

// Two steps are needed because ## does not expand its operands. Through FAKE_SDK_JOIN the prefix
// is expanded first, so with I1_ the name GetOption becomes I1_GetOption; joined directly it would
// be FAKE_SDK_PREFIXGetOption.
#define FAKE_SDK_JOIN2(a, b) a##b
#define FAKE_SDK_JOIN(a, b) FAKE_SDK_JOIN2(a, b)
#define FAKE_SDK_NAME(name) FAKE_SDK_JOIN(FAKE_SDK_PREFIX, name)
// C linkage keeps the plain name for a lookup at run time, and the visibility attribute exports it
// even when the build hides symbols by default.
#define FAKE_SDK_EXPORT extern "C" __attribute__((visibility("default")))

using Handle = void*;
using Result = std::int32_t;

namespace Library = FakeSdk::Library;

#ifndef FAKE_SDK_OMIT_GetOption
// The handle is dropped: both devices share one set of options in the control library.
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(GetOption)(Handle, const char* key, char* buffer,
                                                std::int32_t* size)
{
    return Library::GetOption(key, buffer, size);
}
#endif

#ifndef FAKE_SDK_OMIT_SetOption
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(SetOption)(Handle, const char* key, const char* value)
{
    return Library::SetOption(key, value);
}
#endif

#ifndef FAKE_SDK_OMIT_Calibrate
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(Calibrate)(Handle)
{
    return Library::Call("Calibrate", "");
}
#endif

#ifndef FAKE_SDK_OMIT_TriggerMeasurement
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(TriggerMeasurement)(Handle)
{
    return Library::Call("TriggerMeasurement", "");
}
#endif

#ifndef FAKE_SDK_OMIT_GetTriStimulus
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(GetTriStimulus)(Handle, float* values, std::int32_t index)
{
    return Library::GetTriStimulus(values, index);
}
#endif

#ifndef FAKE_SDK_OMIT_GetGlobalOption
// Only the key is logged and a result returned; the caller's buffer and size stay as they were,
// even on 0.
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(GetGlobalOption)(const char* key, char*, std::int32_t*)
{
    return Library::Call("GetGlobalOption", key);
}
#endif

#ifndef FAKE_SDK_OMIT_SetGlobalOption
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(SetGlobalOption)(const char* key, const char* value)
{
    // The form key=value matters, since the control library compares it with "Reset=All" to end a
    // scripted session.
    return Library::Call("SetGlobalOption", std::string(key) + "=" + value);
}
#endif

#ifndef FAKE_SDK_OMIT_GetDevices
// The array handed out belongs to the control library, so the caller must not free it.
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(GetDevices)(Handle** devices, std::int32_t* count)
{
    return Library::GetDevices(devices, count);
}
#endif

#ifndef FAKE_SDK_OMIT_CloseDevice
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(CloseDevice)(Handle device)
{
    // Any handle but the first is logged as "second", a null one included.
    return Library::Call("CloseDevice", device == FakeSdk::FirstHandle() ? "first" : "second");
}
#endif

#ifndef FAKE_SDK_OMIT_OpenDevice
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(OpenDevice)(Handle device)
{
    return Library::Call("OpenDevice", device == FakeSdk::FirstHandle() ? "first" : "second");
}
#endif

#ifndef FAKE_SDK_OMIT_GetConnectionStatus
FAKE_SDK_EXPORT std::int32_t FAKE_SDK_NAME(GetConnectionStatus)(Handle)
{
    // The status is the result set or queued under this name, and 0 if there is none.
    return Library::Call("GetConnectionStatus", "");
}
#endif

#ifndef FAKE_SDK_OMIT_GetNumberOfAvailableSamples
FAKE_SDK_EXPORT std::int32_t FAKE_SDK_NAME(GetNumberOfAvailableSamples)(Handle)
{
    // Takes the count from the control library's state, so a result set for this name has no
    // effect here.
    return Library::SampleCount();
}
#endif

#ifndef FAKE_SDK_OMIT_GetSpectrum
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(GetSpectrum)(Handle, float* spectrum, std::int32_t index)
{
    return Library::GetSpectrum(spectrum, index);
}
#endif

#ifndef FAKE_SDK_OMIT_GetDensities
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(GetDensities)(Handle, float*, std::int32_t*, std::int32_t)
{
    // No densities are written, whatever the result.
    return Library::Call("GetDensities", "");
}
#endif

#ifndef FAKE_SDK_OMIT_GetDensity
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(GetDensity)(Handle, float*, std::int32_t)
{
    return Library::Call("GetDensity", "");
}
#endif

#ifndef FAKE_SDK_OMIT_SetSubstrate
FAKE_SDK_EXPORT Result FAKE_SDK_NAME(SetSubstrate)(Handle, const float*)
{
    return Library::Call("SetSubstrate", "");
}
#endif

#ifndef FAKE_SDK_OMIT_RegisterDeviceEventHandler
FAKE_SDK_EXPORT FakeSdk::EventHandler
FAKE_SDK_NAME(RegisterDeviceEventHandler)(FakeSdk::EventHandler handler, void* context)
{
    Library::Register(handler, context);
    // Returns the handler just registered, not the previous one, so withdrawing with null returns
    // null.
    return handler;
}
#endif
