#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Tarvo7DRIMNative/RegurationResource.h"

namespace YenoCommunication {
class USBManager;
}
namespace YenoCalibration {
class EyeOneProManager;
}

namespace Tarvo7DRIMNative {

// The calibration manager: the printer operations of a calibration run and
// the writing of the colour ID. It holds no printer between calls: every
// operation takes the printer selected last in the shared printer list and
// lets it go on return.
class Tarvo7DRIMManagerNative
{
public:
    using Lab = std::array<float, 3>;
    using Spectrum = std::array<float, 36>;
    using LabPages = std::array<std::vector<Lab>, 4>;
    using SpectrumPages = std::array<std::vector<Spectrum>, 4>;

    // Neither manager is owned; eyeOneManager may be null. Makes sure "./log"
    // exists.
    Tarvo7DRIMManagerNative(YenoCommunication::USBManager* usbManager,
                            YenoCalibration::EyeOneProManager* eyeOneManager);

    // The CID to write: cid with its first 60 bytes limited by the resource's
    // tables, looked up with the printer's own CID byte as column and the
    // computed byte as row.
    static std::vector<std::uint8_t> ApplyRegulation(const std::vector<std::uint8_t>& cid,
                                                     const std::vector<std::uint8_t>& cidFromHID,
                                                     const RegurationResource& resource);

private:
    bool wrapMode_;
    YenoCommunication::USBManager* usbManager_;
    YenoCalibration::EyeOneProManager* eyeOneManager_;
};

} // namespace Tarvo7DRIMNative
