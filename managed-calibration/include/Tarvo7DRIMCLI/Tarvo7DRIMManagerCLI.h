#pragma once

#include "YenoHost/Export.h"

#include <cstdint>

#include "System/Array.h"
#include "System/Collections/Generic/List.h"
#include "System/Object.h"
#include "System/String.h"
#include "YenoCommonCLI/EyeOneProManagerCLI.h"
#include "YenoCommonCLI/USBManagerCLI.h"

namespace Tarvo7DRIMNative {
class Tarvo7DRIMManagerNative;
}

namespace Tarvo7DRIMCLI {

// The host's handle on the calibration manager: printer operations, the
// collection of measured pages and the writing of the colour ID. The
// printer list and the spectrophotometer manager come from the shared
// library; this object holds them as long as it lives.
class YENO_API Tarvo7DRIMManagerCLI : public System::Object, public System::IDisposable
{
public:
    // One measured strip: spectrum [n, 36] and L*a*b* [n, 3].
    class YENO_API I1ProScanData : public System::Object
    {
    public:
        System::Ref<System::Array2D<float>> spectrum;
        System::Ref<System::Array2D<float>> lab;
    };
    using Page = System::Ref<System::Array<System::Ref<I1ProScanData>>>;

    Tarvo7DRIMManagerCLI(System::Ref<YenoCommonCLI::USBManagerCLI> usbManager,
                         System::Ref<YenoCommonCLI::EyeOneProManagerCLI> eyeOneManager);
    // The native manager goes with the object at the latest.
    ~Tarvo7DRIMManagerCLI() override;

    void PrintNozzleCheckPattern();
    // Only the first six nozzle groups count.
    void HeadCleanning(std::int32_t level, const System::Ref<System::Array<bool>>& nozzle);
    void PrintCalibrationChart(std::int32_t index);
    // Pages are kept as given, in order; four make a run.
    void SetScanData(Page scanData);
    void ClearScanData();
    // The first four pages, page by page, strip by strip, row by row; then a
    // pause of 500 ms.
    void WriteColorID(const System::String& serialNumber);
    // `num` bytes of flash from `address` as text, up to the first zero byte.
    System::String ReadNVRam(std::int32_t address, std::int32_t num);
    bool IsMediaSetted();

    // Releases the native manager; later calls fail with the host's
    // ObjectDisposedException.
    void Dispose() override;

private:
    Tarvo7DRIMNative::Tarvo7DRIMManagerNative& Native() const;

    System::Ref<System::Collections::Generic::List<Page>> i1ProScanData_;
    System::Ref<YenoCommonCLI::USBManagerCLI> usbManager_;
    System::Ref<YenoCommonCLI::EyeOneProManagerCLI> eyeOneManager_;
    Tarvo7DRIMNative::Tarvo7DRIMManagerNative* manager_ = nullptr;
};

} // namespace Tarvo7DRIMCLI
