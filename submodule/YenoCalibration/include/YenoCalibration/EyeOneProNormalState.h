#pragma once

#include "YenoCalibration/IEyeOneProState.h"

namespace YenoCalibration {

// Opened, not calibrated: a press does nothing.
class EyeOneProNormalState : public IEyeOneProState
{
public:
    void Handle(EyeOneProDevice* device, IEyeOneProSDK* sdk) override;
};

} // namespace YenoCalibration
