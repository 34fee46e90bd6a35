// What the i1Pro 2 and i1Pro 3 bindings share: binding the library by name,
// the SDK event callback, the option accessors, and the sequences of SDK
// calls behind the instrument interface. The two kinds differ only in what
// their Kind (EyeOneProKinds.h) names: the SDK's names, codes and sizes, the
// errors' messages and lines, and how the measuring sequences go.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "SdkCallbackGate.h"
#include "YenoCalibration/IEyeOneProSDK.h"
#include "YenoCommonNative/ScopeGuard.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Library.h"
#include "win32/Synch.h"

namespace YenoCalibration {

// The display colour's byte of a float that the SDK gives for one channel:
// truncated toward zero and cut to its low 8 bits (255.9 gives 255, 256
// gives 0, -1 gives 255). Values with no integer form (NaN, infinity) give
// 0 instead of the undefined result of a plain conversion.
inline std::uint32_t DisplayColourByte(float value)
{
    if (!std::isfinite(value)) return 0;
    double remainder = std::fmod(std::trunc(static_cast<double>(value)), 256.0);
    if (remainder < 0) remainder += 256.0;
    return static_cast<std::uint32_t>(remainder);
}

// The decimal value of a text as atoi reads it (leading blanks, a sign,
// digits; 0 without digits), held to the int range where atoi would
// overflow.
inline int DecimalValue(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) value = limit;
    }
    return static_cast<int>(negative ? -value : value);
}

// True when one of the ";"-separated pieces of `list` is `piece` exactly.
inline bool HasPiece(const std::string& list, const char* piece)
{
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (end > start && list.compare(start, end - start, piece) == 0) return true;
        start = end + 1;
    }
    return false;
}

template <typename Kind> class EyeOneProSDKCore
{
public:
    using API = typename Kind::API;
    using Device = typename Kind::Device;
    using Handle = Device*;
    using Data = IEyeOneProSDK::Data;
    using EyeOneEvent = IEyeOneProSDK::EyeOneEvent;

    EyeOneProSDKCore(bool useSdk, std::function<void(EyeOneEvent)> eventFunction)
        : useSdk_(useSdk), eventFunction_(std::move(eventFunction))
    {
    }

    // Releases in this order: the event function, the device (closing it),
    // the library (after the SDK's global reset).
    ~EyeOneProSDKCore()
    {
        Withdraw();
        eventFunction_ = nullptr;
        std::shared_ptr<Device> device;
        {
            std::lock_guard lock(deviceMutex_);
            device.swap(device_);
        }
        device.reset();
        module_.reset();
    }

    EyeOneProSDKCore(const EyeOneProSDKCore&) = delete;
    EyeOneProSDKCore& operator=(const EyeOneProSDKCore&) = delete;

    // Loads the vendor library and binds its seventeen functions by name.
    void GetEyeOneProAPI()
    {
        HMODULE module = LoadLibraryW(Kind::libraryPath);
        if (module == nullptr) {
            YenoCommonNative::ThrowYenoError(
                Kind::libraryMessage, YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                FunctionName("GetEyeOneProAPI").c_str(), Kind::libraryLine);
        }
        module_ = std::shared_ptr<void>(module, [this](void* loaded) {
            if (api_.*Kind::SetGlobalOption != nullptr) {
                (api_.*Kind::SetGlobalOption)("Reset", "All");
            }
            FreeLibrary(loaded);
        });
        int line = Kind::firstFunctionLine;
        Kind::ForEachFunction(api_, [&](auto& entry, const char* name) {
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
                GetProcAddress(module, name));
            if (entry == nullptr) {
                const std::string message = std::string("can not find ") + name + " Function.";
                YenoCommonNative::ThrowYenoError(
                    message.c_str(), YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                    FunctionName("GetEyeOneProAPI").c_str(), line);
            }
            line += 10;
        });
    }

    // Takes the simulated instrument's functions in place of the library's.
    void UseFunctions(const API& api) { api_ = api; }

    // Hands the SDK the callback and a context of this registration's own.
    // From here on the SDK's thread may deliver events.
    void RegisterDeviceEventHandler()
    {
        context_ = SdkCallbackGate::Register(this);
        std::lock_guard lock(registrationMutex_);
        // The simulated instrument is built here, and may fail to be.
        (api_.*Kind::RegisterDeviceEventHandler)(&EyeOneProSDKCore::DeviceEventCallback, context_);
        registeredContext_ = context_;
    }

    // Makes the callback inert for this object and waits for deliveries
    // under way on other threads; the binding calls it first of all when
    // it goes, while its own object is still whole. The simulated
    // instrument lives on with the process, so its handler is withdrawn
    // too (a null one), unless a newer binding of the kind has registered
    // since. The vendor library's registration ends when it is unloaded.
    void Withdraw()
    {
        if (context_ == nullptr) return;
        SdkCallbackGate::Withdraw(context_);
        if (useSdk_) return;
        std::lock_guard lock(registrationMutex_);
        if (registeredContext_ != context_) return;
        registeredContext_ = nullptr;
        (api_.*Kind::RegisterDeviceEventHandler)(nullptr, nullptr);
    }

    // Runs on the SDK's thread. Nothing may cross back into the library:
    // an exception of the event's handling (a scan pass that failed on an
    // option, a listener's error) ends here and the event is dropped.
    static void DeviceEventCallback(Handle, std::int32_t code, void* context)
    {
        EyeOneEvent e;
        switch (code) {
        case Kind::buttonPressedEvent:
            e = IEyeOneProSDK::ButtonPressed;
            break;
        case Kind::deviceAttachedEvent:
            e = IEyeOneProSDK::Connected;
            break;
        case Kind::deviceDetachedEvent:
            e = IEyeOneProSDK::Disconnected;
            break;
        default:
            return;
        }
        SdkCallbackGate delivery(context);
        if (!delivery) return;
        try {
            static_cast<EyeOneProSDKCore*>(delivery.Target())->Raise(e);
        } catch (...) {
        }
    }

    std::string GetOption(const char* key)
    {
        char buffer[Kind::optionBufferSize] = {};
        std::int32_t size = sizeof buffer;
        const auto device = HeldDevice();
        if ((api_.*Kind::GetOption)(device.get(), key, buffer, &size) != 0) {
            YenoCommonNative::ThrowYenoError(
                Kind::getOptionMessage, YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                FunctionName("GetOption").c_str(), Kind::getOptionLine);
        }
        // The SDK may fill the whole buffer without a terminator.
        return std::string(buffer, strnlen(buffer, sizeof buffer));
    }

    void SetOption(const char* key, const char* value)
    {
        const auto device = HeldDevice();
        if ((api_.*Kind::SetOption)(device.get(), key, value) != 0) {
            YenoCommonNative::ThrowYenoError(
                Kind::setOptionMessage, YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                FunctionName("SetOption").c_str(), Kind::setOptionLine);
        }
    }

    // The operations behind the binding's slots each count as a use of the
    // binding on the calling thread (SdkCallbackGate::Operation): a listener
    // of their events there may let the instrument go, and the release then
    // waits until the operation has returned. The two readers of fields
    // below need none.

    bool IsDualScanAvailable()
    {
        const SdkCallbackGate::Operation operation;
        if constexpr (!Kind::usesDualModes) return false;
        return HasPiece(GetOption("AvailableMeasurementModes"), "DualReflectanceScan");
    }

    bool IsM2Available()
    {
        const SdkCallbackGate::Operation operation;
        return HasPiece(GetOption("AvailableIlluminationsKey"), "M2");
    }

    char HWRevision() const { return hwRevision_.load(); }
    int SerialNumber() const { return serialNumber_.load(); }

    void Open()
    {
        const SdkCallbackGate::Operation operation;
        Handle* devices = nullptr;
        std::int32_t count = 0;
        if ((api_.*Kind::GetDevices)(&devices, &count) != 0) {
            YenoCommonNative::ThrowYenoError(Kind::notConnectedMessage,
                                             YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                                             FunctionName("Open").c_str(), Kind::notConnectedLine);
        }
        if (count != 1) {
            YenoCommonNative::ThrowYenoError(Kind::multipleMessage,
                                             YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                                             FunctionName("Open").c_str(), Kind::multipleLine);
        }
        // A list the SDK did not fill is no instrument to open.
        if (devices == nullptr || devices[0] == nullptr) {
            YenoCommonNative::ThrowYenoError(Kind::notConnectedMessage,
                                             YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                                             FunctionName("Open").c_str(), Kind::notConnectedLine);
        }
        Handle handle = devices[0];
        const std::int32_t opened = (api_.*Kind::OpenDevice)(handle);
        if (opened == Kind::deviceAlreadyOpen) return;
        if (opened != 0) {
            YenoCommonNative::ThrowYenoError(Kind::openMessage, YenoCommonNative::YENO_ERROR_DEVICE,
                                             Kind::sourceFile, FunctionName("Open").c_str(),
                                             Kind::openLine);
        }

        // The holder closes its handle when it goes. An instrument attached
        // again comes back with the handle already held: that holder stays,
        // or releasing it would close the instrument just opened.
        std::shared_ptr<Device> replaced;
        {
            std::lock_guard lock(deviceMutex_);
            if (device_.get() != handle) {
                replaced = std::move(device_);
                const auto close = api_.*Kind::CloseDevice;
                device_ = std::shared_ptr<Device>(handle, [close](Handle h) { close(h); });
            }
        }
        replaced.reset();

        serialNumber_ = DecimalValue(GetOption("SerialNumber"));
        const std::string revision = GetOption("HWRevision");
        hwRevision_ = revision.empty() ? '\0' : revision[0];
        dualScanAvailable_ = IsDualScanAvailable();
        m2Available_ = IsM2Available();
    }

    void Calibrate()
    {
        const SdkCallbackGate::Operation operation;
        const bool dual = dualScanAvailable_;
        SetOption("MeasurementMode", dual ? "DualReflectanceSpot" : "ReflectanceSpot");
        Raise(IEyeOneProSDK::CalibrationStarted);
        if (CallDevice(Kind::Calibrate) != 0) {
            YenoCommonNative::ThrowYenoError(
                Kind::calibrateMessage, YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                FunctionName("Calibrate").c_str(), Kind::calibrateSpotLine);
        }
        SetOption("MeasurementMode", dual ? "DualReflectanceScan" : "ReflectanceScan");
        if (CallDevice(Kind::Calibrate) != 0) {
            YenoCommonNative::ThrowYenoError(
                Kind::calibrateMessage, YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                FunctionName("Calibrate").c_str(), Kind::calibrateScanLine);
        }
        Raise(IEyeOneProSDK::Calibrated);
    }

    void PrepareRightScan()
    {
        const SdkCallbackGate::Operation operation;
        SetOption("OnMeasurementSuccessNoLedIndication", "1");
        SetOption("IndicatorLedKey", Kind::rightScanWaitLed);
        Raise(IEyeOneProSDK::ReadyForRightScan);
    }

    void PrepareLeftScan()
    {
        const SdkCallbackGate::Operation operation;
        SetOption("IndicatorLedKey", Kind::leftScanWaitLed);
        Raise(IEyeOneProSDK::ReadyForLeftScan);
    }

    bool RightScan(int patches)
    {
        // First, so that the listeners of ScanPassEnded run inside the operation.
        const SdkCallbackGate::Operation operation;
        const auto passEnded = EndOfPassGuard();
        WriteColorimetry();
        SetOption("MeasurementMode", Kind::passMeasurementMode);
        if constexpr (Kind::checksScanDirection) SetOption("ScanDirectionKey", "1");
        SetOption("RecognitionKey", "RecognitionPosition");
        SetOption("OnMeasurementSuccessNoLedIndication", "1");
        SetOption("PatchesPerLine", std::to_string(patches).c_str());
        Raise(IEyeOneProSDK::RightScanStarted);
        if (CallDevice(Kind::TriggerMeasurement) != 0) return LedFailed();
        SetOption("ResultIndexKey", Kind::rightScanResultIndex);
        if (Samples() != patches) return LedFailed();
        if constexpr (Kind::checksScanDirection) {
            if (GetOption("LastScanDirectionKey") != "1") return LedFailed();
        }
        LedSucceeded();
        Raise(IEyeOneProSDK::RightScanSucceeded);
        Sleep(1000);
        return true;
    }

    bool LeftScan(int patches)
    {
        // First, so that the listeners of ScanPassEnded run inside the operation.
        const SdkCallbackGate::Operation operation;
        const auto passEnded = EndOfPassGuard();
        if constexpr (Kind::checksScanDirection) SetOption("ScanDirectionKey", "2");
        Raise(IEyeOneProSDK::LeftScanStarted);
        if (CallDevice(Kind::TriggerMeasurement) != 0) return LedFailed();
        SetOption("ResultIndexKey", "M2");
        if (Samples() != patches) return LedFailed();
        if constexpr (Kind::checksScanDirection) {
            if (GetOption("LastScanDirectionKey") != "-1") return LedFailed();
        }
        // The host takes the strip with GetData while LeftScanSucceeded is
        // raised; a strip that the SDK cannot hand out then reaches it empty,
        // and the strip check refuses an empty strip.
        LedSucceeded();
        Raise(IEyeOneProSDK::LeftScanSucceeded);
        Sleep(1000);
        return true;
    }

    std::vector<Data> GetData(int count)
    {
        const SdkCallbackGate::Operation operation;
        const std::int32_t samples = Samples();
        SetOption("ResultIndexKey", "M2");
        // The count is checked before any record is made, so a negative or
        // absurd number from the SDK allocates nothing.
        if (samples < 0 || samples != count) return {};
        std::vector<Data> records(static_cast<std::size_t>(samples));
        const auto device = HeldDevice();
        for (std::int32_t i = 0; i < samples; ++i) {
            Data& record = records[static_cast<std::size_t>(i)];
            // A read that fails leaves zeros, which would pass for a black
            // patch: such a result is no measurement.
            if ((api_.*Kind::GetSpectrum)(device.get(), record.spectrum, i) != 0) return {};
            SetOption("ColorSpaceDescription.Type", "CIELab");
            if ((api_.*Kind::GetTriStimulus)(device.get(), record.lab, i) != 0) return {};
            SetOption("ColorSpaceDescription.Type", "RGB");
            float rgb[Kind::tristimulusValues] = {};
            if ((api_.*Kind::GetTriStimulus)(device.get(), rgb, i) != 0) return {};
            record.rgb = DisplayColourByte(rgb[0]) | DisplayColourByte(rgb[1]) << 8 |
                         DisplayColourByte(rgb[2]) << 16;
        }
        return records;
    }

    std::vector<Data> Scan(int count)
    {
        const SdkCallbackGate::Operation operation;
        SetOption("ColorSpaceDescription.Type", "CIELab");
        WriteColorimetry();
        const bool dual = dualScanAvailable_;
        if (count == 1) return dual ? DualScanSpot() : ScanSpot();
        return dual ? DualScanSequential(count) : ScanSequential(count);
    }

    std::vector<Data> ScanSpot() { return Spot("ScanSpot", Kind::scanSpotLine, false); }

    std::vector<Data> DualScanSpot()
    {
        return Spot("DualScanSpot", Kind::dualScanSpotLine, Kind::usesDualModes);
    }

    std::vector<Data> ScanSequential(int count)
    {
        return Sequential(count, "ScanSequential", Kind::scanSequentialLine);
    }

    std::vector<Data> DualScanSequential(int count)
    {
        // The i1Pro 3 form runs the plain sequential scan under this name.
        if constexpr (!Kind::usesDualModes) {
            return Sequential(count, "DualScanSequential", Kind::dualScanSequentialLine);
        }
        SetOption("MeasurementMode", "DualReflectanceScan");
        SetOption("ScanDirectionKey", "1");
        SetOption("RecognitionKey", "RecognitionPosition");
        SetOption("PatchesPerLine", std::to_string(count).c_str());
        SetOption("OnMeasurementSuccessNoLedIndication", "1");
        SetOption("IndicatorLedKey", "IndicatorLedWait4RightScan");
        Raise(IEyeOneProSDK::DualScanStarted);
        Raise(IEyeOneProSDK::RightScanStarted);
        if (CallDevice(Kind::TriggerMeasurement) != 0) return FailedDualScan(true);
        Raise(IEyeOneProSDK::RightScanSucceeded);
        SetOption("ResultIndexKey", "M0");
        if (Samples() != count) return FailedDualScan(true);
        if (GetOption("LastScanDirectionKey") != "1") return FailedDualScan(false);
        LedSucceeded();
        Sleep(1000);
        SetOption("ScanDirectionKey", "2");
        SetOption("IndicatorLedKey", "IndicatorLedWait4LeftScan");
        Raise(IEyeOneProSDK::LeftScanStarted);
        if (CallDevice(Kind::TriggerMeasurement) != 0) return FailedDualScan(true);
        Raise(IEyeOneProSDK::LeftScanSucceeded);
        SetOption("ResultIndexKey", "M2");
        if (Samples() != count) return FailedDualScan(true);
        if (GetOption("LastScanDirectionKey") != "-1") return FailedDualScan(true);
        LedSucceeded();
        Sleep(1000);
        return GetData(count);
    }

protected:
    // Everything the binding raises goes through the interface's OnSdkEvent.
    void Raise(EyeOneEvent e)
    {
        if (eventFunction_) eventFunction_(e);
    }

private:
    // The qualified name that the binding's errors give for one of its
    // methods; every error of the binding is code 3 from Kind::sourceFile.
    static std::string FunctionName(const char* method)
    {
        return std::string(Kind::implName) + method;
    }

    // The held device, kept alive for the call it is fetched for even when
    // another thread opens the instrument anew meanwhile.
    std::shared_ptr<Device> HeldDevice() const
    {
        std::lock_guard lock(deviceMutex_);
        return device_;
    }

    template <typename Entry> std::int32_t CallDevice(Entry entry)
    {
        const auto device = HeldDevice();
        return (api_.*entry)(device.get());
    }

    std::int32_t Samples() { return CallDevice(Kind::GetNumberOfAvailableSamples); }

    void WriteColorimetry()
    {
        SetOption("Colorimetric.Illumination", "D50");
        SetOption("Colorimetric.Observer", "TwoDegree");
        SetOption("Colorimetric.WhiteBase", "Absolute");
        SetOption("Colorimetric.DensityStandard", "ANSIT");
        SetOption("Colorimetric.DensityFilterMode", "Auto");
    }

    bool LedFailed()
    {
        SetOption("IndicatorLedKey", "IndicatorLedFailed");
        return false;
    }

    void LedSucceeded() { SetOption("IndicatorLedKey", "IndicatorLedSucceeded"); }

    std::vector<Data> FailedDualScan(bool wait)
    {
        LedFailed();
        if (wait) Sleep(1000);
        return {};
    }

    // Every pass ends with ScanPassEnded, also when it throws. The guard runs in
    // a destructor, so an exception of that event's listeners ends there.
    YenoCommonNative::ScopeGuard EndOfPassGuard()
    {
        return YenoCommonNative::MakeScopeGuard([this] {
            try {
                Raise(IEyeOneProSDK::ScanPassEnded);
            } catch (...) {
            }
        });
    }

    std::vector<Data> Spot(const char* method, int line, bool dualMode)
    {
        SetOption("MeasurementMode", dualMode ? "DualReflectanceSpot" : "ReflectanceSpot");
        Raise(IEyeOneProSDK::SpotMeasureStarted);
        if (CallDevice(Kind::TriggerMeasurement) != 0) {
            YenoCommonNative::ThrowYenoError(Kind::triggerMessage,
                                             YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                                             FunctionName(method).c_str(), line);
        }
        Raise(IEyeOneProSDK::SpotMeasured);
        SetOption("ResultIndexKey", dualMode || m2Available_ ? "M2" : "M0");
        return GetData(1);
    }

    std::vector<Data> Sequential(int count, const char* method, int line)
    {
        SetOption("MeasurementMode", "ReflectanceScan");
        SetOption("RecognitionKey", "RecognitionBasic");
        Raise(IEyeOneProSDK::ScanStarted);
        if (CallDevice(Kind::TriggerMeasurement) != 0) {
            YenoCommonNative::ThrowYenoError(Kind::triggerMessage,
                                             YenoCommonNative::YENO_ERROR_DEVICE, Kind::sourceFile,
                                             FunctionName(method).c_str(), line);
        }
        // ScanMeasured goes out twice, on either side of the choice of result, and
        // is meant to: that is the sequence that listeners of a sequential
        // scan are written for (the host-facing manager reads the strip and
        // drops it each time). Nothing in the system calls Scan itself.
        Raise(IEyeOneProSDK::ScanMeasured);
        SetOption("ResultIndexKey", m2Available_ ? "M2" : "M0");
        Raise(IEyeOneProSDK::ScanMeasured);
        return GetData(count);
    }

    // True when the table holds the vendor library's functions, false for
    // the simulated instrument's, whose registration Withdraw ends.
    const bool useSdk_;
    // Written by Open on the caller's thread and on the SDK's event thread.
    std::atomic<bool> dualScanAvailable_{false};
    std::atomic<bool> m2Available_{false};
    std::shared_ptr<void> module_;
    // Guards device_ alone; never held across a call into the SDK, so the
    // handle that a call uses is a copy taken under it (HeldDevice).
    mutable std::mutex deviceMutex_;
    std::shared_ptr<Device> device_;
    std::atomic<char> hwRevision_{'\0'};
    std::atomic<int> serialNumber_{0};
    std::function<void(EyeOneEvent)> eventFunction_;
    // Written only while the binding is built, before the callback is
    // registered.
    API api_{};
    // This binding's registration with the SDK; null before it.
    void* context_ = nullptr;
    // The registration that the SDK of this kind holds now, of whichever
    // binding made it last. The mutex guards it and is held across the
    // SDK's registration call, so that a binding that goes never withdraws
    // a newer one's handler; the simulated instrument waits inside that
    // call for the handlers running on its other threads.
    static inline std::mutex registrationMutex_;
    static inline void* registeredContext_ = nullptr;
};

} // namespace YenoCalibration
