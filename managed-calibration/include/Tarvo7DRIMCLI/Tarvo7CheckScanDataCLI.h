#pragma once

#include "YenoHost/Export.h"

#include <cstdint>

#include "System/Array.h"
#include "System/Object.h"

namespace Tarvo7DRIMNative {
class Tarvo7CheckScanData;
}

namespace Tarvo7DRIMCLI {

// The host's check of one measured strip against the chart.
class YENO_API Tarvo7CheckScanDataCLI : public System::Object, public System::IDisposable
{
public:
    explicit Tarvo7CheckScanDataCLI(std::int32_t sheetNumber);
    ~Tarvo7CheckScanDataCLI() override;

    // Whether the strip measured at position y of the page matches its
    // targets; lab holds one row of three values per patch.
    bool IsScanDataValid(std::int32_t y, const System::Ref<System::Array2D<float>>& lab);

    void Dispose() override;

private:
    Tarvo7DRIMNative::Tarvo7CheckScanData* checkData_ = nullptr;
};

} // namespace Tarvo7DRIMCLI
