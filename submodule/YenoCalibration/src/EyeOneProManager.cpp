#include "YenoCalibration/EyeOneProManager.h"

namespace YenoCalibration {

EyeOneProManager::EyeOneProManager(EyeOneProDevice* device)
    : listeners(device->EventListeners()), device(device)
{
    *listeners += YenoCommonNative::make_delegate_func(this, &EyeOneProManager::EyeOneEventHandler);
}

EyeOneProManager::~EyeOneProManager() { delete device; }

void EyeOneProManager::OpenDevice() { device->OpenDevice(); }

void EyeOneProManager::Calibrate() { device->Calibrate(); }

std::vector<IEyeOneProSDK::Data> EyeOneProManager::GetScanData() { return device->GetScanData(); }

bool EyeOneProManager::IsConnected() const { return device->IsConnected(); }

bool EyeOneProManager::IsCalibrated() const { return device->IsCalibrated(); }

// The manager takes part in every event but acts on none.
void EyeOneProManager::EyeOneEventHandler(IEyeOneProSDK::EyeOneEvent) {}

} // namespace YenoCalibration
