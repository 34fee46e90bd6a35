/*
 * Forwards the instrument interface's calls for the i1Pro 2 to a core that holds the SDK call
 * sequences. The constructor fills the core's function table from the vendor library or the
 * simulation before it registers the SDK callback. Events travel the other way, from the core
 * through a lambda to OnSdkEvent, and the destructor stops them before it releases the core.
 */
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
    auto impl =
        std::make_shared<EyeOnePro2SDKImpl>(useSdk, [this](EyeOneEvent e) { OnSdkEvent(e); });
    // A binding error destroys the partly bound object, which releases the
    // library it loaded.
    if (useSdk) {
        impl->GetEyeOneProAPI();
    } else {
        impl->SetDummyAPI();
    }
    // impl_ must be set before registration: from then on the SDK's thread may deliver an event
    // whose handling calls this object's methods, and they all go through impl_.
    impl_ = std::move(impl);
    impl_->RegisterDeviceEventHandler();
}

EyeOnePro2SDK::~EyeOnePro2SDK()
{
    // No event may reach this object once it starts to go.
    impl_->Withdraw();
    impl_.reset();
}

void EyeOnePro2SDK::PrepareRightScan()
{
    impl_->PrepareRightScan();
}
void EyeOnePro2SDK::PrepareLeftScan()
{
    impl_->PrepareLeftScan();
}
bool EyeOnePro2SDK::RightScan(int patches)
{
    // With 24 patches, a pass that gives 23 samples returns false, as does one the instrument saw
    // go the wrong way.
    return impl_->RightScan(patches);
}
bool EyeOnePro2SDK::LeftScan(int patches)
{
    return impl_->LeftScan(patches);
}
std::vector<IEyeOneProSDK::Data> EyeOnePro2SDK::GetData(int count)
{
    return impl_->GetData(count);
}
void EyeOnePro2SDK::Open()
{
    impl_->Open();
}
void EyeOnePro2SDK::Calibrate()
{
    impl_->Calibrate();
}
std::vector<IEyeOneProSDK::Data> EyeOnePro2SDK::Scan(int count)
{
    return impl_->Scan(count);
}
bool EyeOnePro2SDK::IsM2Available()
{
    return impl_->IsM2Available();
}
bool EyeOnePro2SDK::IsDualScanAvailable()
{
    return impl_->IsDualScanAvailable();
}
char EyeOnePro2SDK::HWRevision()
{
    return impl_->HWRevision();
}
int EyeOnePro2SDK::SerialNumber()
{
    return impl_->SerialNumber();
}

} // namespace YenoCalibration
