#pragma once

#include "YenoHost/Export.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "System/Array.h"
#include "System/Collections/Generic/List.h"
#include "System/ComponentModel/INotifyPropertyChanged.h"
#include "System/Delegate.h"
#include "System/IntPtr.h"
#include "System/Object.h"
#include "System/Windows/Media/Brush.h"
#include "YenoCalibration/IEyeOneProSDK.h"
#include "YenoCommonCLI/FunctionPointerCLI.h"

namespace YenoCalibration {
class EyeOneProDevice;
class EyeOneProManager;
} // namespace YenoCalibration

namespace YenoCommonCLI {

class HostEventGate;

// Which binding the device holds.
enum deviceType : std::int32_t {
    EyeOnePro2 = 0,
    EyeOnePro3 = 1,
};

// The host's handle on the spectrophotometer: it builds, opens and
// calibrates an instrument of either kind, real or simulated, and hands
// every instrument event on as a property change, an LED indication or a
// scanned strip. The events are raised on the thread that delivered them.
// Once Dispose, or the release of the last handle, has returned, no handler
// runs on another thread any more.
class YENO_API EyeOneProManagerCLI : public System::Object,
                                     public System::ComponentModel::INotifyPropertyChanged,
                                     public System::IDisposable
{
public:
    // One strip as the host may keep it.
    class YENO_API Data : public System::Object
    {
    public:
        System::Ref<System::Array2D<float>> lab;
        System::Ref<System::Array2D<float>> spectrum;
    };

    using EyeOneProSDKCallbackDelegateFunc =
        System::Delegate<void(YenoCalibration::IEyeOneProSDK::EyeOneEvent e)>;
    using LedOnDelegate = System::Delegate<void(bool isRight)>;
    using LedOffDelegate = System::Delegate<void()>;
    using ScanDataDelegate = System::Delegate<void(
        System::Ref<System::Array<System::Ref<System::Windows::Media::Brush>>> rgb,
        System::Ref<System::Array2D<float>> lab, System::Ref<System::Array2D<float>> spectrum)>;

    // True drives the vendor's library, false the simulated instrument.
    explicit EyeOneProManagerCLI(bool access);
    ~EyeOneProManagerCLI() override;

    // For the host's own use; the class neither makes nor fills it.
    System::Ref<System::Collections::Generic::List<System::Ref<Data>>> i1ProScanData_;

    System::Event<LedOnDelegate> LedOn;
    System::Event<LedOffDelegate> LedOff;
    System::Event<ScanDataDelegate> ScanData;

    bool IsConnected() const { return isConnected_.load(); }
    void IsConnected(bool value);
    bool IsCalibrated() const { return isCalibrated_.load(); }
    void IsCalibrated(bool value);

    // Builds the instrument of kind `index` (0: i1Pro 2, any other: i1Pro 3)
    // unless the one that stands has the number `index` as its kind, opens
    // it and, when it is connected, calibrates it. A failed open or
    // calibration arrives as the host's exception with the native message;
    // an exception of a host handler of the events raised meanwhile on this
    // thread arrives as it is. An object that the host's queued work
    // disposed of while the old instrument was let go throws
    // ObjectDisposedException.
    void EyeOneCalibrate(std::int32_t index);
    // Receives every instrument event.
    void EyeOneProSDKCallback(YenoCalibration::IEyeOneProSDK::EyeOneEvent e);
    // The native EyeOneProManager; zero before the first EyeOneCalibrate
    // and after disposal.
    System::IntPtr Get() const;

    void Dispose() override;

private:
    using HostCallbackFunction = void (*)(YenoCalibration::IEyeOneProSDK::EyeOneEvent);

    // The native function that hands instrument events to this object,
    // made on first use and the same for every instrument it builds.
    HostCallbackFunction HostCallback();
    void ReleaseNative();
    void RaiseChanged(const System::Ref<System::ComponentModel::PropertyChangedEventArgs>& args);
    // Runs a host handler on the delivering thread, unless the object is on
    // its way out. On an instrument thread its exception stays here, so the
    // instrument goes on working; inside the host's own call it is the
    // host's.
    template <typename Handler> void CallHost(Handler&& handler);
    void RaiseStrip(YenoCalibration::EyeOneProManager& manager);

    bool scanner_access;
    std::atomic<bool> isConnected_{false};
    std::atomic<bool> isCalibrated_{false};
    System::Ref<FunctionPointerCLI> func_;
    System::Ref<EyeOneProSDKCallbackDelegateFunc> EyeOneProSDKCallbackDelegate;
    System::Ref<System::ComponentModel::PropertyChangedEventArgs>
        I1ProIsConnectedPropertyChangedEventArgs_;
    System::Ref<System::ComponentModel::PropertyChangedEventArgs>
        I1ProIsCalibratedPropertyChangedEventArgs_;
    // Read by the instrument's threads while the host's thread builds or
    // releases it.
    std::atomic<YenoCalibration::EyeOneProManager*> manager_{nullptr};
    // Kept because the class's published layout has it; nothing reads it.
    std::atomic<YenoCalibration::EyeOneProDevice*> device{nullptr};
    deviceType currentDeviceType = EyeOnePro2;
    // Set by Dispose, on whichever thread it runs.
    std::atomic<bool> disposed_{false};
    // The instrument events under way into this object; the callback holds
    // it too, so it outlives the object for a delivery that lets it go.
    std::shared_ptr<HostEventGate> deliveries_;
};

// A second class of the area without behaviour of its own.
class YENO_API EyeOneProMonitorCLI : public System::Object, public System::IDisposable
{
public:
    explicit EyeOneProMonitorCLI(bool access);
    void Dispose() override;
    ~EyeOneProMonitorCLI() override;

private:
    // Kept because the class's published layout has it; nothing sets it.
    YenoCalibration::EyeOneProManager* eyeOneProManager_ = nullptr;
};

} // namespace YenoCommonCLI
