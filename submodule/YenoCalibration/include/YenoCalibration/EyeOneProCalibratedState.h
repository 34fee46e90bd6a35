#pragma once

#include "YenoCalibration/IEyeOneProState.h"

namespace YenoCalibration {

// Calibrated: a press shows the waiting indication of the first pass.
class EyeOneProCalibratedState : public IEyeOneProState
{
public:
    void Handle(EyeOneProDevice* device, IEyeOneProSDK* sdk) override;
};

} // namespace YenoCalibration
