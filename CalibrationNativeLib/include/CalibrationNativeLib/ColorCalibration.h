#pragma once

#include <array>

namespace CalibrationNativeLib {

// Operations on 256-entry tone tables (entry t for tone t) that turn a
// measured tone curve into a correction. They keep no state and throw only
// CalibrationRuntimeException.
class ColorCalibration
{
public:
    using ToneTable = std::array<double, 256>;
    using Spectrum = std::array<double, 36>;
    // Lowest and highest first difference, lowest and highest second difference.
    using ToneJumpLimits = std::array<double, 4>;

    // Sum over the bands of weight * sample / reference.
    static double CalculateReflectionRate(const Spectrum& sample, const Spectrum& reference,
                                          const Spectrum& weight);
    // Moving average over 41 tones, narrowing symmetrically towards both ends.
    static void SmoothTable(ToneTable& output, const ToneTable& input);
    // For each tone, the fractional tone at which the falling measured curve
    // reaches the target's value there.
    static void CalculateCorrectionTable(ToneTable& output, const ToneTable& target,
                                         const ToneTable& measured);
    // Rebuilds the tail from the first tone jump below n, or from n.
    static void CheckToneJump(ToneTable& table, int n, const ToneJumpLimits& limits);
    // Replaces the table from tone n on by a fitted straight line; n must be
    // 59..255, else code 3 "Internal error.".
    static void ModifyTable(ToneTable& table, int n);
    // The slope over tones 0..n-1 (n 0..256) coded as a byte, 128 for 1.0.
    static int CalculateCID(const ToneTable& table, int n);
};

} // namespace CalibrationNativeLib
