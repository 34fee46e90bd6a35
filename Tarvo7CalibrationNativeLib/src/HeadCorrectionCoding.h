#pragma once

#include <array>
#include <cstdint>

namespace Tarvo7CalibrationNativeLib {

// The compact form of a head-correction curve, shared by the calculator and
// its tests: the curve T (the tone of head 2 for each tone of the corrected
// head, as a real number) becomes 65 signed bytes.
struct HeadCorrectionCoding
{
    using Curve = std::array<double, 256>;
    using Record = std::array<std::int8_t, 65>;
    using Limits = std::array<double, 4>;

    static constexpr int KnotCount = 65;
    // Knot k lies at tone 4k, the last one at tone 255.
    static constexpr int Knot(int k) { return k < KnotCount - 1 ? 4 * k : 255; }

    // Steps 2 on of the record: a start tone of 1..255 first tests the curve
    // for a tone jump below it and rebuilds it as a straight line from
    // there; then the curve is coded.
    static Record& Encode(Record& record, Curve& curve, int startTone, const Limits& limits);
};

} // namespace Tarvo7CalibrationNativeLib
