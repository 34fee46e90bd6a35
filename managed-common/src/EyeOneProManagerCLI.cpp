#include "YenoCommonCLI/EyeOneProManagerCLI.h"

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

} // namespace

EyeOneProManagerCLI::EyeOneProManagerCLI(bool access)
    : scanner_access(access),
      I1ProIsConnectedPropertyChangedEventArgs_(gcnew<System::ComponentModel::PropertyChangedEventArgs>(String(u"IsConnected"))),
      I1ProIsCalibratedPropertyChangedEventArgs_(gcnew<System::ComponentModel::PropertyChangedEventArgs>(String(u"IsCalibrated")))
{
}

EyeOneProManagerCLI::~EyeOneProManagerCLI() { ReleaseNative(); }

void EyeOneProManagerCLI::RaiseChanged(const Ref<System::ComponentModel::PropertyChangedEventArgs>& args)
{
    if (!PropertyChanged) return;
    auto self = weak_from_this().lock();
    CallHost([&] { PropertyChanged(self, args); });
}

void EyeOneProManagerCLI::IsConnected(bool value)
{
    if (isConnected_.exchange(value) != value) RaiseChanged(I1ProIsConnectedPropertyChangedEventArgs_);
}

void EyeOneProManagerCLI::IsCalibrated(bool value)
{
    if (isCalibrated_.exchange(value) != value) RaiseChanged(I1ProIsCalibratedPropertyChangedEventArgs_);
}

template <typename Handler> void EyeOneProManagerCLI::CallHost(Handler&& handler)
{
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
    const deviceType wanted = index == 0 ? EyeOnePro2 : EyeOnePro3;
    // One native manager and one registration of the callback per object:
    // the instrument that stands is reused when the same kind is asked for
    // again, and released before an instrument of the other kind is built.
    if (manager_.load() == nullptr || index != static_cast<std::int32_t>(currentDeviceType)) {
        ReleaseNative();
        IEyeOneProSDK* binding = wanted == EyeOnePro2 ? static_cast<IEyeOneProSDK*>(new YenoCalibration::EyeOnePro2SDK(scanner_access))
                                                      : static_cast<IEyeOneProSDK*>(new YenoCalibration::EyeOnePro3SDK(scanner_access));
        YenoCalibration::EyeOneProDevice* built = nullptr;
        try {
            built = new YenoCalibration::EyeOneProDevice(PatchesPerLine, binding);
        } catch (...) {
            delete binding;
            throw;
        }
        YenoCalibration::EyeOneProManager* manager = nullptr;
        try {
            manager = new YenoCalibration::EyeOneProManager(built);
        } catch (...) {
            delete built;
            throw;
        }
        device = built;
        currentDeviceType = wanted;
        if (!EyeOneProSDKCallbackDelegate) {
            EyeOneProSDKCallbackDelegate = gcnew<EyeOneProSDKCallbackDelegateFunc>(
                [this](IEyeOneProSDK::EyeOneEvent e) { EyeOneProSDKCallback(e); });
            func_ = gcnew<FunctionPointerCLI>(EyeOneProSDKCallbackDelegate);
        }
        auto function = reinterpret_cast<void (*)(IEyeOneProSDK::EyeOneEvent)>(func_->ToPointer());
        *manager->listeners += YenoCommonNative::make_delegate_funcS(function);
        manager_.store(manager);
    }
    YenoCalibration::EyeOneProManager* manager = manager_.load();
    try {
        manager->OpenDevice();
        if (manager->IsConnected()) manager->Calibrate();
    } catch (const YenoCommonNative::Exception& e) {
        throw System::Exception(String::FromWide(YenoCommonNative::NativeString::SJISToWSTRING(e.what())));
    }
}

void EyeOneProManagerCLI::EyeOneProSDKCallback(IEyeOneProSDK::EyeOneEvent e)
{
    YenoCalibration::EyeOneProManager* manager = manager_.load();
    if (manager == nullptr) return;
    switch (e) {
    case IEyeOneProSDK::Connected:
    case IEyeOneProSDK::Disconnected:
    case IEyeOneProSDK::CalibrationStarted:
    case IEyeOneProSDK::Calibrated:
        IsConnected(manager->IsConnected());
        // The host's handler may have disposed of the instrument meanwhile
        // (on a detach, say): the manager read above may be gone.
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
        auto color = System::Windows::Media::Color::FromRgb(static_cast<std::uint8_t>(record.rgb & 0xFF),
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

System::IntPtr EyeOneProManagerCLI::Get() const { return System::IntPtr(static_cast<void*>(manager_.load())); }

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
    ReleaseNative();
    if (func_) {
        func_->Dispose();
        func_.reset();
    }
    disposed_ = true;
}

YenoCommonCLI::EyeOneProMonitorCLI::EyeOneProMonitorCLI(bool) {}

void YenoCommonCLI::EyeOneProMonitorCLI::Dispose()
{
    delete eyeOneProManager_;
    eyeOneProManager_ = nullptr;
}

YenoCommonCLI::EyeOneProMonitorCLI::~EyeOneProMonitorCLI() { Dispose(); }
