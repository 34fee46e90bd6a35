// What tells the two instrument kinds apart: their SDK's names, codes and
// sizes, the messages and lines of their errors, and what their measuring
// sequences do differently.
#pragma once

#include <cstdint>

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

    static constexpr std::int32_t buttonPressedEvent = I1_EVENT_BUTTON_PRESSED;
    static constexpr std::int32_t deviceAttachedEvent = I1_EVENT_DEVICE_ATTACHED;
    static constexpr std::int32_t deviceDetachedEvent = I1_EVENT_DEVICE_DETACHED;
    static constexpr std::int32_t deviceAlreadyOpen = I1_DEVICE_ALREADY_OPEN;
    static constexpr std::int32_t optionBufferSize = I1_OPTION_BUFFER_SIZE;
    static constexpr int tristimulusValues = I1_TRISTIMULUS_VALUES;

    // Asks the instrument for the dual reflectance modes and calibrates and
    // measures in them where it offers them.
    static constexpr bool usesDualModes = true;
    // Sets each pass's direction ("ScanDirectionKey") and refuses a pass
    // that the instrument saw go the other way ("LastScanDirectionKey").
    static constexpr bool checksScanDirection = true;
    // The mode of both passes of a strip, whatever the instrument offers.
    static constexpr const char* passMeasurementMode = "DualReflectanceScan";
    static constexpr const char* rightScanWaitLed = "IndicatorLedWait4RightScan";
    static constexpr const char* leftScanWaitLed = "IndicatorLedWait4LeftScan";
    // The result that the first pass's sample count is read from.
    static constexpr const char* rightScanResultIndex = "M0";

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

    static constexpr std::int32_t buttonPressedEvent = I1PRO3_EVENT_BUTTON_PRESSED;
    static constexpr std::int32_t deviceAttachedEvent = I1PRO3_EVENT_DEVICE_ATTACHED;
    static constexpr std::int32_t deviceDetachedEvent = I1PRO3_EVENT_DEVICE_DETACHED;
    static constexpr std::int32_t deviceAlreadyOpen = I1PRO3_DEVICE_ALREADY_OPEN;
    static constexpr std::int32_t optionBufferSize = I1PRO3_OPTION_BUFFER_SIZE;
    static constexpr int tristimulusValues = I1PRO3_TRISTIMULUS_VALUES;

    // The i1Pro 3 form keeps to the plain reflectance modes, shows one wait
    // indication for both passes, takes the M2 result of both and leaves
    // the scan direction to the instrument.
    static constexpr bool usesDualModes = false;
    static constexpr bool checksScanDirection = false;
    static constexpr const char* passMeasurementMode = "ReflectanceScan";
    static constexpr const char* rightScanWaitLed = "IndicatorLedWait4Scan";
    static constexpr const char* leftScanWaitLed = "IndicatorLedWait4Scan";
    static constexpr const char* rightScanResultIndex = "M2";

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

// The kind whose SDK hands out devices of the type Device: the simulated
// instruments send the SDK codes of their own kind.
template <typename Device> struct EyeOneProKindOf;
template <> struct EyeOneProKindOf<I1_Device_>
{
    using Kind = EyeOnePro2Kind;
};
template <> struct EyeOneProKindOf<I1PRO3_Device_>
{
    using Kind = EyeOnePro3Kind;
};

} // namespace YenoCalibration
