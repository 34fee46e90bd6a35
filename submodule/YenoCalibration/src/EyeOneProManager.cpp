#include "YenoCalibration/EyeOneProManager.h"

#include "SdkCallbackGate.h"

namespace YenoCalibration {

EyeOneProManager::EyeOneProManager(EyeOneProDevice* device)
    : listeners(device->EventListeners()), device(device)
{
    *listeners += YenoCommonNative::make_delegate_func(this, &EyeOneProManager::EyeOneEventHandler);
}

// A host may dispose of the manager from one of its events: on the
// instrument's own thread, say once a strip is in, or on its own thread
// inside Calibrate. The scan pass or the calibration that raised the event
// still runs on the device and its binding, so they go when that has ended.
// Until then no listener hears anything more.
EyeOneProManager::~EyeOneProManager()
{
    listeners->Close();
    EyeOneProDevice* owned = device;
    if (!SdkCallbackGate::DeferToEndOfUse([owned] { delete owned; })) delete owned;
}

void EyeOneProManager::OpenDevice()
{
    device->OpenDevice();
}

void EyeOneProManager::Calibrate()
{
    device->Calibrate();
}

std::vector<IEyeOneProSDK::Data> EyeOneProManager::GetScanData()
{
    return device->GetScanData();
}

bool EyeOneProManager::IsConnected() const
{
    return device->IsConnected();
}

bool EyeOneProManager::IsCalibrated() const
{
    return device->IsCalibrated();
}

// The manager takes part in every event but acts on none.
void EyeOneProManager::EyeOneEventHandler(IEyeOneProSDK::EyeOneEvent) {}

} // namespace YenoCalibration
