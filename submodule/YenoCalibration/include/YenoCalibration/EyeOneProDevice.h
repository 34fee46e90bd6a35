#pragma once

#include <atomic>
#include <vector>

#include "YenoCalibration/EyeOneProCalibratedState.h"
#include "YenoCalibration/EyeOneProLeftScanState.h"
#include "YenoCalibration/EyeOneProNormalState.h"
#include "YenoCalibration/EyeOneProRightScanState.h"
#include "YenoCalibration/IEyeOneProSDK.h"
#include "YenoCommonNative/Uncopyable.h"

namespace YenoCalibration {

// One instrument binding and the state machine that turns its button into
// the two-pass strip scan.
class EyeOneProDevice : public YenoCommonNative::Uncopyable
{
public:
    using Listeners = YenoCommonNative::Delegate<void, IEyeOneProSDK::EyeOneEvent>;

    // Takes ownership of `sdk` and listens to its events.
    EyeOneProDevice(int patchesPerLine, IEyeOneProSDK* sdk);
    ~EyeOneProDevice() override;

    // Opens the instrument; the state becomes Normal even when that failed.
    void OpenDevice();
    // Calibrates the instrument; does nothing before the device has a state.
    void Calibrate();
    std::vector<IEyeOneProSDK::Data> GetScanData();
    bool IsConnected() const;
    bool IsCalibrated() const;

    void EyeOneEventHandler(IEyeOneProSDK::EyeOneEvent e);

    Listeners* EventListeners() const { return listeners; }
    int PatchesPerLine() const { return patchesPerLine; }
    // The current state; null for none.
    IEyeOneProState* State() const { return state.load(); }

    // Used by the states to move the machine on.
    void SetState(IEyeOneProState* next) { state.store(next); }
    IEyeOneProState* NormalState() { return &normalState; }
    IEyeOneProState* CalibratedState() { return &calibratedState; }
    IEyeOneProState* RightScanState() { return &rightScanState; }
    IEyeOneProState* LeftScanState() { return &leftScanState; }

private:
    int patchesPerLine;
    IEyeOneProSDK* sdk;
    // Written by the caller's thread (OpenDevice) and the event thread.
    std::atomic<IEyeOneProState*> state{nullptr};
    EyeOneProNormalState normalState;
    EyeOneProRightScanState rightScanState;
    EyeOneProLeftScanState leftScanState;
    EyeOneProCalibratedState calibratedState;
    Listeners* listeners;
};

} // namespace YenoCalibration
