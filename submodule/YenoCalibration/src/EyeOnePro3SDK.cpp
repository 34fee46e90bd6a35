/*
 * Drives the i1Pro 3 through the shared core, with EyeOnePro3Kind choosing plain reflectance modes
 * and no check of scan direction. Binding, storing impl_ and registering the callback happen in
 * that order, so an early event finds a complete object. Each operation then passes straight to
 * the core.
 */
#include "YenoCalibration/EyeOnePro3SDK.h"

#include "EyeOneProKinds.h"
#include "EyeOneProSDKCore.h"
#include "YenoCalibration/SimulatedI1Pro3.h"

namespace YenoCalibration {

class EyeOnePro3SDK::EyeOnePro3SDKImpl : public EyeOneProSDKCore<EyeOnePro3Kind>
{
public:
    using EyeOneProSDKCore::EyeOneProSDKCore;

    // The simulated i1Pro 3's functions in place of the library's.
    void SetDummyAPI()
    {
        EyeOnePro3API api{};
#define YENO_EYEONE_ENTRY(name) api.I1PRO3_##name = &SimulatedI1Pro3::I1PRO3_##name;
        YENO_EYEONE_SDK_FUNCTIONS(YENO_EYEONE_ENTRY)
#undef YENO_EYEONE_ENTRY
        UseFunctions(api);
    }
};

EyeOnePro3SDK::EyeOnePro3SDK(bool useSdk)
{
    auto impl =
        std::make_shared<EyeOnePro3SDKImpl>(useSdk, [this](EyeOneEvent e) { OnSdkEvent(e); });
    // A binding error destroys the partly bound object, which releases the
    // library it loaded.
    if (useSdk) {
        impl->GetEyeOneProAPI();
    } else {
        // No library is loaded here, so there is none to unload later; Withdraw takes the handler
        // back from the simulation instead.
        impl->SetDummyAPI();
    }
    impl_ = std::move(impl);
    impl_->RegisterDeviceEventHandler();
}

EyeOnePro3SDK::~EyeOnePro3SDK()
{
    // No event may reach this object once it starts to go.
    impl_->Withdraw();
    impl_.reset();
}

void EyeOnePro3SDK::PrepareRightScan()
{
    impl_->PrepareRightScan();
}
void EyeOnePro3SDK::PrepareLeftScan()
{
    impl_->PrepareLeftScan();
}
bool EyeOnePro3SDK::RightScan(int patches)
{
    return impl_->RightScan(patches);
}
bool EyeOnePro3SDK::LeftScan(int patches)
{
    return impl_->LeftScan(patches);
}
std::vector<IEyeOneProSDK::Data> EyeOnePro3SDK::GetData(int count)
{
    return impl_->GetData(count);
}
void EyeOnePro3SDK::Open()
{
    // Throws unless exactly one instrument is listed, so two connected ones are refused.
    impl_->Open();
}
void EyeOnePro3SDK::Calibrate()
{
    impl_->Calibrate();
}
std::vector<IEyeOneProSDK::Data> EyeOnePro3SDK::Scan(int count)
{
    return impl_->Scan(count);
}
bool EyeOnePro3SDK::IsM2Available()
{
    return impl_->IsM2Available();
}
bool EyeOnePro3SDK::IsDualScanAvailable()
{
    // Always false for this kind, without asking the instrument, so Scan takes the plain spot or
    // sequential path.
    return impl_->IsDualScanAvailable();
}
char EyeOnePro3SDK::HWRevision()
{
    return impl_->HWRevision();
}
int EyeOnePro3SDK::SerialNumber()
{
    // Zero until Open has read it; text beyond the int range is capped, so "3000000000" gives
    // 2147483647.
    return impl_->SerialNumber();
}

} // namespace YenoCalibration
