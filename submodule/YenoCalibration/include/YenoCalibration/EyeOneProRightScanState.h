#pragma once

#include "YenoCalibration/IEyeOneProState.h"

namespace YenoCalibration {

// Waiting for the first pass: a press measures it.
class EyeOneProRightScanState : public IEyeOneProState
{
public:
    void Handle(EyeOneProDevice* device, IEyeOneProSDK* sdk) override;
};

} // namespace YenoCalibration
