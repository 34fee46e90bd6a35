#pragma once

namespace YenoCalibration {

class EyeOneProDevice;
class IEyeOneProSDK;

// A state of the device's scan machine: what one press of the instrument's
// button does.
class IEyeOneProState
{
public:
    virtual ~IEyeOneProState() = default;
    virtual void Handle(EyeOneProDevice* device, IEyeOneProSDK* sdk) = 0;
};

} // namespace YenoCalibration
