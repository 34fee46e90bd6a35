#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"

#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace Tarvo7DRIMNative {
namespace {

constexpr const char* Source = "Tarvo7DRIMNative/src/Tarvo7DRIMManagerNative";
constexpr int InkCode[10] = {5, 1, 11, 9, 13, 12, 14, 15, 7, 3};
constexpr std::size_t CidLength =
    Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions::MeasuredRowCount;

} // namespace

std::vector<std::uint8_t>
Tarvo7DRIMManagerNative::ApplyRegulation(const std::vector<std::uint8_t>& cid,
                                         const std::vector<std::uint8_t>& cidFromHID,
                                         const RegurationResource& resource)
{
    // Both come from this file's callers at 216 bytes; anything shorter
    // would be read past its end.
    if (cid.size() != CidLength || cidFromHID.size() != CidLength) {
        YenoCommonNative::ThrowYenoError(
            "Internal error.", YenoCommonNative::YENO_ERROR_DEVICE, Source,
            "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::ApplyRegulation", __LINE__);
    }
    std::vector<std::uint8_t> inkOverflowCID = cid;
    std::size_t p = 0;
    const auto limit = [&](int group, int kind, int ink) {
        inkOverflowCID[p] =
            resource.RegurationValue(group, kind, InkCode[ink], cidFromHID[p], cid[p]);
        ++p;
    };
    // Positions 0 to 29: the kind 7 tables of groups 0 to 2.
    for (int group = 0; group < 3; ++group) {
        for (int ink = 0; ink < 10; ++ink) limit(group, 7, ink);
    }
    // Positions 30 to 39 with the kind 9 tables of group 0. The kind 8 pass
    // below writes these positions again, but every kind 9 table must still
    // be there.
    for (int ink = 0; ink < 10; ++ink) limit(0, 9, ink);
    p -= 10;
    // Positions 30 to 59: the kind 8 tables of groups 0 to 2.
    for (int group = 0; group < 3; ++group) {
        for (int ink = 0; ink < 10; ++ink) limit(group, 8, ink);
    }
    return inkOverflowCID;
}

} // namespace Tarvo7DRIMNative
