#include "YenoCommonCLI/EyeOneProManagerCLI.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "HostEventGate.h"
#include "System/Exception.h"
#include "YenoCalibration/EyeOnePro2SDK.h"
#include "YenoCalibration/EyeOnePro3SDK.h"
#include "YenoCalibration/EyeOneProDevice.h"
#include "YenoCalibration/EyeOneProManager.h"
#include "YenoCommonNative/Delegate.h"
#include "YenoCommonNative/Exception.h"
#include "YenoCommonNative/NativeString.h"

using System::gcnew;
using System::Ref;
using System::String;
using YenoCalibration::IEyeOneProSDK;
using YenoCommonCLI::EyeOneProManagerCLI;

namespace {

// The patches of one strip.
constexpr int PatchesPerLine = 24;

// A native instrument: the binding, the device over it and the manager over
// that, each owned by the next.
struct NativeInstrument
{
    std::unique_ptr<YenoCalibration::EyeOneProManager> manager;
    YenoCalibration::EyeOneProDevice* device;
};

// Builds the instrument of one kind. Each object passes to its owner only
// once the owner stands, so whatever fails to be built frees what was.
NativeInstrument BuildInstrument(YenoCommonCLI::deviceType kind, bool scannerAccess)
{
    std::unique_ptr<IEyeOneProSDK> binding;
    if (kind == YenoCommonCLI::EyeOnePro2) {
        binding = std::make_unique<YenoCalibration::EyeOnePro2SDK>(scannerAccess);
    } else {
        binding = std::make_unique<YenoCalibration::EyeOnePro3SDK>(scannerAccess);
    }
    auto device = std::make_unique<YenoCalibration::EyeOneProDevice>(PatchesPerLine, binding.get());
    binding.release();
    auto manager = std::make_unique<YenoCalibration::EyeOneProManager>(device.get());
    return {std::move(manager), device.release()};
}

// The objects whose EyeOneCalibrate is under way on this thread: the events
// raised inside it are the host's own call's.
thread_local std::vector<const EyeOneProManagerCLI*> calibratingHere;

class CalibratingHere
{
public:
    explicit CalibratingHere(const EyeOneProManagerCLI* object) : object_(object)
    {
        calibratingHere.push_back(object);
    }
    ~CalibratingHere()
    {
        calibratingHere.erase(std::find(calibratingHere.begin(), calibratingHere.end(), object_));
    }
    CalibratingHere(const CalibratingHere&) = delete;
    CalibratingHere& operator=(const CalibratingHere&) = delete;

    static bool Includes(const EyeOneProManagerCLI* object)
    {
        return std::find(calibratingHere.begin(), calibratingHere.end(), object) !=
               calibratingHere.end();
    }

private:
    const EyeOneProManagerCLI* object_;
};

} // namespace

EyeOneProManagerCLI::EyeOneProManagerCLI(bool access)
    : scanner_access(access),
      I1ProIsConnectedPropertyChangedEventArgs_(
          gcnew<System::ComponentModel::PropertyChangedEventArgs>(String(u"IsConnected"))),
      I1ProIsCalibratedPropertyChangedEventArgs_(
          gcnew<System::ComponentModel::PropertyChangedEventArgs>(String(u"IsCalibrated"))),
      deliveries_(std::make_shared<HostEventGate>())
{
}

// The last handle may go on any thread while an instrument thread is inside
// a host handler: the members stay whole until that event has left.
EyeOneProManagerCLI::~EyeOneProManagerCLI()
{
    // The work of the dispatcher that ran meanwhile failed; a finalizer has
    // nobody to tell.
    (void)deliveries_->Close();
    ReleaseNative();
}

void EyeOneProManagerCLI::RaiseChanged(
    const Ref<System::ComponentModel::PropertyChangedEventArgs>& args)
{
    if (!PropertyChanged) return;
    // The sender is a handle of the handler's own, as in .NET; the arguments
    // are held here, since the object may go with it.
    const Ref<System::Object> self = weak_from_this().lock();
    const Ref<System::ComponentModel::PropertyChangedEventArgs> e = args;
    CallHost([&] { PropertyChanged(self, e); });
}

void EyeOneProManagerCLI::IsConnected(bool value)
{
    if (isConnected_.exchange(value) != value) {
        RaiseChanged(I1ProIsConnectedPropertyChangedEventArgs_);
    }
}

void EyeOneProManagerCLI::IsCalibrated(bool value)
{
    if (isCalibrated_.exchange(value) != value) {
        RaiseChanged(I1ProIsCalibratedPropertyChangedEventArgs_);
    }
}

template <typename Handler> void EyeOneProManagerCLI::CallHost(Handler&& handler)
{
    if (deliveries_->IsClosed()) return;
    if (CalibratingHere::Includes(this)) {
        // CalibrationStarted and Calibrated inside EyeOneCalibrate: the
        // host's handler failed inside the host's own call, which ends with
        // its exception.
        handler();
        return;
    }
    try {
        handler();
    } catch (...) {
        // A host handler's failure must not end the instrument's event walk
        // or leave the instrument's thread.
    }
}

void EyeOneProManagerCLI::EyeOneCalibrate(std::int32_t index)
{
    if (disposed_) throw System::ObjectDisposedException(String(u"EyeOneProManagerCLI"));
    const CalibratingHere calibrating(this);
    // The instrument that stands is kept only when the index is the number
    // of its kind: 0 or 1. Any other index builds an i1Pro 3 anew, even over
    // an i1Pro 3.
    if (manager_.load() == nullptr || index != static_cast<std::int32_t>(currentDeviceType)) {
        // One native manager and one registration of the callback per
        // object: the old instrument goes before the new one is built.
        if (manager_.load() != nullptr) {
            // The old instrument's events stop reaching the host, and those
            // under way on its threads end, before it goes.
            const std::exception_ptr error = deliveries_->Suspend();
            ReleaseNative();
            deliveries_->Resume();
            if (error) std::rethrow_exception(error);
            // The work run meanwhile may have disposed of this object, which
            // has then let its callback go: nothing is built for it.
            if (disposed_) throw System::ObjectDisposedException(String(u"EyeOneProManagerCLI"));
        }
        const deviceType wanted = index == 0 ? EyeOnePro2 : EyeOnePro3;
        NativeInstrument built = BuildInstrument(wanted, scanner_access);
        currentDeviceType = wanted;
        *built.manager->listeners += YenoCommonNative::make_delegate_funcS(HostCallback());
        device = built.device;
        manager_.store(built.manager.release());
    }
    YenoCalibration::EyeOneProManager* manager = manager_.load();
    try {
        manager->OpenDevice();
        if (manager->IsConnected()) manager->Calibrate();
    } catch (const YenoCommonNative::Exception& e) {
        throw System::Exception(
            String::FromWide(YenoCommonNative::NativeString::SJISToWSTRING(e.what())));
    }
}

EyeOneProManagerCLI::HostCallbackFunction EyeOneProManagerCLI::HostCallback()
{
    if (!EyeOneProSDKCallbackDelegate) {
        // The event holds no handle on the object: a host that lets the
        // object go on its own thread waits in the release until the event
        // has left it. An object on its way out hears nothing more.
        EyeOneProSDKCallbackDelegate = gcnew<EyeOneProSDKCallbackDelegateFunc>(
            [this, gate = deliveries_](IEyeOneProSDK::EyeOneEvent e) {
                const HostEventGate::Delivery delivery(*gate);
                if (delivery) EyeOneProSDKCallback(e);
            });
        func_ = gcnew<FunctionPointerCLI>(EyeOneProSDKCallbackDelegate);
    }
    return reinterpret_cast<HostCallbackFunction>(func_->ToPointer());
}

void EyeOneProManagerCLI::EyeOneProSDKCallback(IEyeOneProSDK::EyeOneEvent e)
{
    // A host handler may dispose of the object, or let its last handle go on
    // this thread, and the object is then gone once the handler returns:
    // after each handler nothing but this local copy is looked at first.
    const std::shared_ptr<HostEventGate> gate = deliveries_;
    YenoCalibration::EyeOneProManager* manager = manager_.load();
    if (manager == nullptr) return;
    switch (e) {
    case IEyeOneProSDK::Connected:
    case IEyeOneProSDK::Disconnected:
    case IEyeOneProSDK::CalibrationStarted:
    case IEyeOneProSDK::Calibrated:
        IsConnected(manager->IsConnected());
        if (gate->IsClosed()) return;
        // The handler may have built another instrument meanwhile.
        manager = manager_.load();
        if (manager != nullptr) IsCalibrated(manager->IsCalibrated());
        break;
    case IEyeOneProSDK::ScanMeasured:
        manager->GetScanData();
        break;
    case IEyeOneProSDK::ReadyForRightScan:
        if (LedOn) CallHost([&] { LedOn(true); });
        break;
    case IEyeOneProSDK::ReadyForLeftScan:
        if (LedOn) CallHost([&] { LedOn(false); });
        break;
    case IEyeOneProSDK::ScanPassEnded:
        if (LedOff) CallHost([&] { LedOff(); });
        break;
    case IEyeOneProSDK::LeftScanSucceeded:
        RaiseStrip(*manager);
        break;
    default:
        break;
    }
}

void EyeOneProManagerCLI::RaiseStrip(YenoCalibration::EyeOneProManager& manager)
{
    // The manager that the event came with: a Dispose on another thread
    // clears manager_ at once, but the native side keeps that manager whole
    // until this delivery has ended.
    std::vector<IEyeOneProSDK::Data> data = manager.GetScanData();
    const int n = static_cast<int>(data.size());
    auto rgb = gcnew<System::Array<Ref<System::Windows::Media::Brush>>>(n);
    auto lab = gcnew<System::Array2D<float>>(n, 3);
    auto spectrum = gcnew<System::Array2D<float>>(n, 36);
    for (int i = 0; i < n; ++i) {
        const auto& record = data[static_cast<std::size_t>(i)];
        auto color = System::Windows::Media::Color::FromRgb(
            static_cast<std::uint8_t>(record.rgb & 0xFF),
            static_cast<std::uint8_t>((record.rgb >> 8) & 0xFF),
            static_cast<std::uint8_t>((record.rgb >> 16) & 0xFF));
        auto brush = gcnew<System::Windows::Media::SolidColorBrush>(color);
        // Frozen, so the host may hand it to its user-interface thread.
        brush->Freeze();
        (*rgb)[i] = brush;
        for (int k = 0; k < 3; ++k) (*lab)(i, k) = record.lab[k];
        for (int k = 0; k < 36; ++k) (*spectrum)(i, k) = record.spectrum[k];
    }
    if (ScanData) CallHost([&] { ScanData(rgb, lab, spectrum); });
}

System::IntPtr EyeOneProManagerCLI::Get() const
{
    return System::IntPtr(static_cast<void*>(manager_.load()));
}

void EyeOneProManagerCLI::ReleaseNative()
{
    // The native manager goes first: with it the device, the binding, the
    // instrument's threads and the listener entry that calls the function
    // pointer. Only then may the pointer go.
    YenoCalibration::EyeOneProManager* manager = manager_.exchange(nullptr);
    delete manager;
    device = nullptr;
}

void EyeOneProManagerCLI::Dispose()
{
    // Once is enough; a second call (a handler on another thread, say)
    // leaves the release to the first.
    if (disposed_.exchange(true)) return;
    const std::exception_ptr error = deliveries_->Close();
    ReleaseNative();
    if (func_) {
        func_->Dispose();
        func_.reset();
    }
    // Work of the dispatcher that failed while the release waited.
    if (error) std::rethrow_exception(error);
}

YenoCommonCLI::EyeOneProMonitorCLI::EyeOneProMonitorCLI(bool) {}

void YenoCommonCLI::EyeOneProMonitorCLI::Dispose()
{
    delete eyeOneProManager_;
    eyeOneProManager_ = nullptr;
}

YenoCommonCLI::EyeOneProMonitorCLI::~EyeOneProMonitorCLI()
{
    Dispose();
}
