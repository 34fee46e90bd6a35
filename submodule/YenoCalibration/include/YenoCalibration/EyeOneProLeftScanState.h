#pragma once

#include "YenoCalibration/IEyeOneProState.h"

namespace YenoCalibration {

// Waiting for the second pass: a press measures it.
class EyeOneProLeftScanState : public IEyeOneProState
{
public:
    void Handle(EyeOneProDevice* device, IEyeOneProSDK* sdk) override;
};

} // namespace YenoCalibration
