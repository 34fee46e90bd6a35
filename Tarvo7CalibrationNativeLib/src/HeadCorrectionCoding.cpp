#include "HeadCorrectionCoding.h"

#include <cmath>

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/ColorCalibration.h"
#include "YenoCommonNative/TruncateToInteger.h"

namespace Tarvo7CalibrationNativeLib {

HeadCorrectionCoding::Record& HeadCorrectionCoding::Encode(Record& record, Curve& curve,
                                                           int startTone, const Limits& limits)
{
    // The test and the rebuild run up to the start tone, which must lie in
    // the table.
    if (startTone > 255) {
        CalibrationNativeLib::ThrowInternalError(
            __FILE__, "Tarvo7CalibrationNativeLib::Tarvo7CidCalculator::CreateHeadCorrection",
            __LINE__);
    }
    record.fill(0);
    if (startTone >= 1)
        CalibrationNativeLib::ColorCalibration::CheckToneJump(curve, startTone, limits);

    // The curve in sixteenths of a tone; a value out of range (or NaN, from
    // degenerate rows) becomes the most negative int, as on Windows.
    std::array<std::int32_t, 256> fixed{};
    for (int t = 0; t < 256; ++t)
        fixed[t] = YenoCommonNative::TruncateToInteger<std::int32_t>(curve[t] * 16 + 0.5);

    // Byte 1 wraps rather than saturates.
    std::int64_t b = (static_cast<std::int64_t>(fixed[4]) - 64) % 256;
    if (b < -128) b += 256;
    if (b > 127) b -= 256;
    record[1] = static_cast<std::int8_t>(b);
    std::int64_t pos = 64 + b;
    double slope = static_cast<double>(pos) / 4;

    // Follow the curve as a reader rebuilds it, so that each byte also takes
    // up what the rounding and clamping of the earlier ones left.
    for (int k = 2; k < KnotCount; ++k) {
        const int step = Knot(k) - Knot(k - 1);
        const double d = static_cast<double>(fixed[Knot(k)] - pos) / step - slope;
        double q = d >= 0 ? std::trunc(8 * d + 0.5) : std::trunc(8 * d - 0.5);
        if (q < -128) q = -128;
        if (q > 127) q = 127;
        record[k] = static_cast<std::int8_t>(q);
        slope = slope + q * 0.125;
        pos = pos + static_cast<std::int64_t>(std::trunc(step * slope));
    }
    return record;
}

} // namespace Tarvo7CalibrationNativeLib
