/*
 * Turns button presses into a two-pass strip scan by means of state objects. SDK events reach
 * EyeOneEventHandler, which changes the state or hands a press to the current one; a null state
 * means no instrument. After calibration, the first press prepares the right pass, the second runs
 * it and the third runs the left pass.
 */
#include "YenoCalibration/EyeOneProDevice.h"

namespace YenoCalibration {

// Takes ownership of sdk, which must not be null; listeners points into it and is valid only as
// long as it lives.
EyeOneProDevice::EyeOneProDevice(int patchesPerLine, IEyeOneProSDK* sdk)
    : patchesPerLine(patchesPerLine), sdk(sdk), listeners(&sdk->listeners)
{
    *listeners += YenoCommonNative::make_delegate_func(this, &EyeOneProDevice::EyeOneEventHandler);
}

EyeOneProDevice::~EyeOneProDevice()
{
    delete sdk;
}

void EyeOneProDevice::OpenDevice()
{
    sdk->OpenDevice();
    SetState(&normalState);
}

void EyeOneProDevice::Calibrate()
{
    // The calibrated state is set by the Calibrated event, not here, so a calibration that throws
    // leaves the state alone.
    if (State() != nullptr) sdk->Calibrate();
}

std::vector<IEyeOneProSDK::Data> EyeOneProDevice::GetScanData()
{
    return sdk->GetData(patchesPerLine);
}

bool EyeOneProDevice::IsConnected() const
{
    return sdk->IsConnected();
}

bool EyeOneProDevice::IsCalibrated() const
{
    return sdk->IsCalibrated();
}

void EyeOneProDevice::EyeOneEventHandler(IEyeOneProSDK::EyeOneEvent e)
{
    switch (e) {
    case IEyeOneProSDK::Connected:
        SetState(&normalState);
        break;
    case IEyeOneProSDK::Disconnected:
        SetState(nullptr);
        break;
    case IEyeOneProSDK::ButtonPressed:
        if (IEyeOneProState* current = State()) current->Handle(this, sdk);
        break;
    case IEyeOneProSDK::Calibrated:
        SetState(&calibratedState);
        break;
    default:
        break;
    }
}

// The state moves only once the binding's call has returned; a call that
// throws leaves it where it was.

void EyeOneProNormalState::Handle(EyeOneProDevice*, IEyeOneProSDK*) {}

void EyeOneProCalibratedState::Handle(EyeOneProDevice* device, IEyeOneProSDK* sdk)
{
    sdk->PrepareRightScan();
    device->SetState(device->RightScanState());
}

void EyeOneProRightScanState::Handle(EyeOneProDevice* device, IEyeOneProSDK* sdk)
{
    if (sdk->RightScan(device->PatchesPerLine())) {
        sdk->PrepareLeftScan();
        device->SetState(device->LeftScanState());
    } else {
        // A failed right pass starts the strip over: the next press prepares the right scan again.
        device->SetState(device->CalibratedState());
    }
}

void EyeOneProLeftScanState::Handle(EyeOneProDevice* device, IEyeOneProSDK* sdk)
{
    sdk->LeftScan(device->PatchesPerLine());
    device->SetState(device->CalibratedState());
}

} // namespace YenoCalibration
