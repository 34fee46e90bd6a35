// The names, messages and lines in which the two instrument kinds differ.
#pragma once

#include "YenoCalibration/EyeOnePro2API.h"
#include "YenoCalibration/EyeOnePro3API.h"

// The seventeen functions in the order in which they are bound.
#define YENO_EYEONE_SDK_FUNCTIONS(F)                                                               \
    F(GetOption)                                                                                   \
    F(SetOption)                                                                                   \
    F(Calibrate)                                                                                   \
    F(TriggerMeasurement)                                                                          \
    F(GetTriStimulus)                                                                              \
    F(GetGlobalOption)                                                                             \
    F(SetGlobalOption)                                                                             \
    F(GetDevices)                                                                                  \
    F(CloseDevice)                                                                                 \
    F(OpenDevice)                                                                                  \
    F(GetConnectionStatus)                                                                         \
    F(GetNumberOfAvailableSamples)                                                                 \
    F(GetSpectrum)                                                                                 \
    F(GetDensities)                                                                                \
    F(GetDensity)                                                                                  \
    F(SetSubstrate)                                                                                \
    F(RegisterDeviceEventHandler)

namespace YenoCalibration {

struct EyeOnePro2Kind
{
    using API = EyeOnePro2API;
    using Device = I1_Device_;

#define YENO_EYEONE_ENTRY(name) static constexpr auto name = &API::I1_##name;
    YENO_EYEONE_SDK_FUNCTIONS(YENO_EYEONE_ENTRY)
#undef YENO_EYEONE_ENTRY

    template <typename F> static void ForEachFunction(API& api, F&& f)
    {
#define YENO_EYEONE_ENTRY(name) f(api.I1_##name, "I1_" #name);
        YENO_EYEONE_SDK_FUNCTIONS(YENO_EYEONE_ENTRY)
#undef YENO_EYEONE_ENTRY
    }

    static constexpr bool isPro2 = true;
    static constexpr const char* sourceFile = "EyeOnePro2SDK";
    static constexpr const char* implName = "YenoCalibration::EyeOnePro2SDK::EyeOnePro2SDKImpl::";
    static constexpr const wchar_t* libraryPath = L"./resource/Pro2SDK/i1Pro.dll";
    static constexpr const char* libraryMessage = "can not find i1Pro.dll.";
    static constexpr int libraryLine = 1092;
    static constexpr int firstFunctionLine = 1102;
    static constexpr const char* notConnectedMessage = "i1Pro2 is not connected.";
    static constexpr int notConnectedLine = 273;
    static constexpr const char* multipleMessage = "multiple i1Pro2 is connected.";
    static constexpr int multipleLine = 281;
    static constexpr const char* openMessage = "I1_OpenDevice_ error occured.";
    static constexpr int openLine = 293;
    static constexpr const char* calibrateMessage = "I1_Calibrate_ error occured.";
    static constexpr int calibrateSpotLine = 336;
    static constexpr int calibrateScanLine = 354;
    static constexpr const char* triggerMessage = "I1_TriggerMeasurement_ error occured.";
    static constexpr int scanSpotLine = 413;
    static constexpr int scanSequentialLine = 461;
    static constexpr int dualScanSpotLine = 516;
    // The i1Pro 2's two-pass DualScanSequential fails on its LED, never with
    // an exception, so it has no line.
    static constexpr const char* getOptionMessage = "I1_GetOption_ error occured.";
    static constexpr int getOptionLine = 991;
    static constexpr const char* setOptionMessage = "I1_SetOption_ error occured.";
    static constexpr int setOptionLine = 1015;
};

struct EyeOnePro3Kind
{
    using API = EyeOnePro3API;
    using Device = I1PRO3_Device_;

#define YENO_EYEONE_ENTRY(name) static constexpr auto name = &API::I1PRO3_##name;
    YENO_EYEONE_SDK_FUNCTIONS(YENO_EYEONE_ENTRY)
#undef YENO_EYEONE_ENTRY

    template <typename F> static void ForEachFunction(API& api, F&& f)
    {
#define YENO_EYEONE_ENTRY(name) f(api.I1PRO3_##name, "I1PRO3_" #name);
        YENO_EYEONE_SDK_FUNCTIONS(YENO_EYEONE_ENTRY)
#undef YENO_EYEONE_ENTRY
    }

    static constexpr bool isPro2 = false;
    static constexpr const char* sourceFile = "EyeOnePro3SDK";
    static constexpr const char* implName = "YenoCalibration::EyeOnePro3SDK::EyeOnePro3SDKImpl::";
    static constexpr const wchar_t* libraryPath = L"./resource/Pro3SDK/i1Pro3.dll";
    static constexpr const char* libraryMessage = "can not find i1Pro3.dll.";
    static constexpr int libraryLine = 1173;
    static constexpr int firstFunctionLine = 1183;
    static constexpr const char* notConnectedMessage = "i1Pro3 is not connected.";
    static constexpr int notConnectedLine = 268;
    static constexpr const char* multipleMessage = "multiple i1Pro3 is connected.";
    static constexpr int multipleLine = 276;
    static constexpr const char* openMessage = "I1PRO3_OpenDevice_ error occured.";
    static constexpr int openLine = 288;
    static constexpr const char* calibrateMessage = "I1PRO3_Calibrate_ error occured.";
    static constexpr int calibrateSpotLine = 333;
    static constexpr int calibrateScanLine = 352;
    static constexpr const char* triggerMessage = "I1PRO3_TriggerMeasurement_ error occured.";
    static constexpr int scanSpotLine = 414;
    static constexpr int scanSequentialLine = 462;
    static constexpr int dualScanSpotLine = 516;
    static constexpr int dualScanSequentialLine = 602;
    static constexpr const char* getOptionMessage = "I1PRO3_GetOption_ error occured.";
    static constexpr int getOptionLine = 1072;
    static constexpr const char* setOptionMessage = "I1PRO3_SetOption_ error occured.";
    static constexpr int setOptionLine = 1096;
};

} // namespace YenoCalibration
