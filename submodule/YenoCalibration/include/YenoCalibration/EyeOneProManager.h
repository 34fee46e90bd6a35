#pragma once

#include <vector>

#include "YenoCalibration/EyeOneProDevice.h"
#include "YenoCommonNative/Uncopyable.h"

namespace YenoCalibration {

// The instrument device as the host drives it.
class EyeOneProManager : public YenoCommonNative::Uncopyable
{
public:
    // Takes ownership of `device` and listens to its binding's events.
    explicit EyeOneProManager(EyeOneProDevice* device);
    ~EyeOneProManager() override;

    void OpenDevice();
    void Calibrate();
    std::vector<IEyeOneProSDK::Data> GetScanData();
    bool IsConnected() const;
    bool IsCalibrated() const;

    void EyeOneEventHandler(IEyeOneProSDK::EyeOneEvent e);

    // The binding's listener list; the host adds its callback here.
    EyeOneProDevice::Listeners* listeners;

private:
    EyeOneProDevice* device;
};

} // namespace YenoCalibration
