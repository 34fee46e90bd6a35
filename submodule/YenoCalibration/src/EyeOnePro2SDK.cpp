#include "YenoCalibration/EyeOnePro2SDK.h"

#include "EyeOneProKinds.h"
#include "EyeOneProSDKCore.h"
#include "YenoCalibration/SimulatedI1Pro2.h"

namespace YenoCalibration {

class EyeOnePro2SDK::EyeOnePro2SDKImpl : public EyeOneProSDKCore<EyeOnePro2Kind>
{
public:
    using EyeOneProSDKCore::EyeOneProSDKCore;

    // The simulated i1Pro 2's functions in place of the library's.
    void SetDummyAPI()
    {
        EyeOnePro2API api{};
#define YENO_EYEONE_ENTRY(name) api.I1_##name = &SimulatedI1Pro2::I1_##name;
        YENO_EYEONE_SDK_FUNCTIONS(YENO_EYEONE_ENTRY)
#undef YENO_EYEONE_ENTRY
        UseFunctions(api);
    }
};

EyeOnePro2SDK::EyeOnePro2SDK(bool useSdk)
{
    auto impl = std::make_shared<EyeOnePro2SDKImpl>(
        useSdk, [this](EyeOneEvent e) { OnSdkEvent(e); });
    // A binding error destroys the partly bound object, which releases the
    // library it loaded.
    if (useSdk) {
        impl->GetEyeOneProAPI();
    } else {
        impl->SetDummyAPI();
    }
    impl_ = std::move(impl);
    impl_->RegisterDeviceEventHandler();
}

EyeOnePro2SDK::~EyeOnePro2SDK()
{
    // No event may reach this object once it starts to go.
    impl_->Withdraw();
    impl_.reset();
}

// Every slot counts as an operation of the binding: a listener of its events
// on this thread may let the instrument go, and the release then waits
// until the slot has returned.
void EyeOnePro2SDK::PrepareRightScan()
{
    const SdkCallbackGate::Operation operation;
    impl_->PrepareRightScan();
}

void EyeOnePro2SDK::PrepareLeftScan()
{
    const SdkCallbackGate::Operation operation;
    impl_->PrepareLeftScan();
}

bool EyeOnePro2SDK::RightScan(int patches)
{
    const SdkCallbackGate::Operation operation;
    return impl_->RightScan(patches);
}

bool EyeOnePro2SDK::LeftScan(int patches)
{
    const SdkCallbackGate::Operation operation;
    return impl_->LeftScan(patches);
}

std::vector<IEyeOneProSDK::Data> EyeOnePro2SDK::GetData(int count)
{
    const SdkCallbackGate::Operation operation;
    return impl_->GetData(count);
}

void EyeOnePro2SDK::Open()
{
    const SdkCallbackGate::Operation operation;
    impl_->Open();
}

void EyeOnePro2SDK::Calibrate()
{
    const SdkCallbackGate::Operation operation;
    impl_->Calibrate();
}

std::vector<IEyeOneProSDK::Data> EyeOnePro2SDK::Scan(int count)
{
    const SdkCallbackGate::Operation operation;
    return impl_->Scan(count);
}

bool EyeOnePro2SDK::IsM2Available()
{
    const SdkCallbackGate::Operation operation;
    return impl_->IsM2Available();
}

bool EyeOnePro2SDK::IsDualScanAvailable()
{
    const SdkCallbackGate::Operation operation;
    return impl_->IsDualScanAvailable();
}

char EyeOnePro2SDK::HWRevision()
{
    const SdkCallbackGate::Operation operation;
    return impl_->HWRevision();
}

int EyeOnePro2SDK::SerialNumber()
{
    const SdkCallbackGate::Operation operation;
    return impl_->SerialNumber();
}

} // namespace YenoCalibration
