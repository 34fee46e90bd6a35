#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "YenoCommonNative/Delegate.h"

namespace YenoCalibration {

// One spectrophotometer binding: the instrument's operations, its listeners
// and whether it is connected and calibrated. Every event of the binding,
// raised by its operations or translated from the instrument's own events,
// passes through OnSdkEvent.
class IEyeOneProSDK
{
public:
    // One measured patch.
    struct Data
    {
        float lab[3];
        float spectrum[36];
        // Display colour as R | G << 8 | B << 16.
        std::uint32_t rgb;
    };

    enum EyeOneEvent : std::int32_t {
        Connected = 0,
        Disconnected = 1,
        ButtonPressed = 2,
        DualScanStarted = 3,
        CalibrationStarted = 4,
        Calibrated = 5,
        SpotMeasureStarted = 6,
        SpotMeasured = 7,
        ScanStarted = 8,
        ScanMeasured = 9,
        ReadyForRightScan = 10,
        ReadyForLeftScan = 11,
        ScanPassEnded = 12,
        RightScanStarted = 13,
        RightScanSucceeded = 14,
        LeftScanStarted = 15,
        LeftScanSucceeded = 16,
    };

    IEyeOneProSDK() = default;
    virtual ~IEyeOneProSDK();
    IEyeOneProSDK(const IEyeOneProSDK&) = delete;
    IEyeOneProSDK& operator=(const IEyeOneProSDK&) = delete;

    virtual void PrepareRightScan();
    virtual void PrepareLeftScan();
    virtual bool RightScan(int patches);
    virtual bool LeftScan(int patches);
    virtual std::vector<Data> GetData(int count);
    virtual void Open() = 0;
    virtual void Calibrate() = 0;
    virtual std::vector<Data> Scan(int count) = 0;
    virtual bool IsM2Available() = 0;
    virtual bool IsDualScanAvailable() = 0;
    virtual char HWRevision() = 0;
    virtual int SerialNumber() = 0;

    // Opens the instrument; a failure is not reported but shows in the flags.
    void OpenDevice();
    bool IsConnected() const { return connected.load(); }
    bool IsCalibrated() const { return calibrated.load(); }

    // Updates the flags by the event, then calls every listener with it.
    void OnSdkEvent(EyeOneEvent e);

    YenoCommonNative::Delegate<void, EyeOneEvent> listeners;

protected:
    // Written by the caller's thread and by the instrument's event thread.
    std::atomic<bool> connected{false};
    std::atomic<bool> calibrated{false};
};

} // namespace YenoCalibration
