#pragma once

#include <memory>
#include <vector>

#include "YenoCalibration/IEyeOneProSDK.h"

namespace YenoCalibration {

// The i1Pro 3 binding: the vendor's run-time library, bound by name at
// construction, or the simulated i1Pro 3 in its place.
class EyeOnePro3SDK : public IEyeOneProSDK
{
public:
    // true binds the vendor library, false the simulated instrument. Throws
    // when the library or one of its functions cannot be found.
    explicit EyeOnePro3SDK(bool useSdk);
    ~EyeOnePro3SDK() override;

    void PrepareRightScan() override;
    void PrepareLeftScan() override;
    bool RightScan(int patches) override;
    bool LeftScan(int patches) override;
    std::vector<Data> GetData(int count) override;
    void Open() override;
    void Calibrate() override;
    std::vector<Data> Scan(int count) override;
    bool IsM2Available() override;
    bool IsDualScanAvailable() override;
    char HWRevision() override;
    int SerialNumber() override;

    class EyeOnePro3SDKImpl;

private:
    std::shared_ptr<EyeOnePro3SDKImpl> impl_;
};

} // namespace YenoCalibration
