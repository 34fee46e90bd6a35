#include "YenoCalibration/IEyeOneProSDK.h"

#include <exception>

namespace YenoCalibration {

namespace {

// Never shows an instrument as calibrated and not connected, whatever order
// another thread reads the two flags in.
void SetFlags(std::atomic<bool>& connected, std::atomic<bool>& calibrated, bool isConnected,
              bool isCalibrated)
{
    if (!isCalibrated) calibrated.store(false);
    connected.store(isConnected);
    if (isCalibrated) calibrated.store(true);
}

} // namespace

IEyeOneProSDK::~IEyeOneProSDK() = default;

void IEyeOneProSDK::PrepareRightScan() {}

void IEyeOneProSDK::PrepareLeftScan() {}

bool IEyeOneProSDK::RightScan(int)
{
    return true;
}

bool IEyeOneProSDK::LeftScan(int)
{
    return true;
}

std::vector<IEyeOneProSDK::Data> IEyeOneProSDK::GetData(int)
{
    return {};
}

void IEyeOneProSDK::OpenDevice()
{
    try {
        Open();
    } catch (const std::exception&) {
        // The caller learns of a failed open from IsConnected alone.
        SetFlags(connected, calibrated, false, false);
        return;
    }
    SetFlags(connected, calibrated, true, false);
}

void IEyeOneProSDK::OnSdkEvent(EyeOneEvent e)
{
    switch (e) {
    case Connected:
        try {
            Open();
        } catch (const std::exception&) {
            // An instrument that cannot be opened is not announced.
            SetFlags(connected, calibrated, false, false);
            return;
        }
        SetFlags(connected, calibrated, true, false);
        break;
    case Disconnected:
        SetFlags(connected, calibrated, false, false);
        break;
    case CalibrationStarted:
        SetFlags(connected, calibrated, true, false);
        break;
    case Calibrated:
        SetFlags(connected, calibrated, true, true);
        break;
    default:
        break;
    }
    listeners(e);
}

} // namespace YenoCalibration
