#include "CalibrationNativeLib/ColorCalibration.h"

#include <algorithm>
#include <cmath>

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/LinerInterporation.h"
#include "CalibrationNativeLib/LinerRegression.h"

namespace CalibrationNativeLib {

double ColorCalibration::CalculateReflectionRate(const Spectrum& sample, const Spectrum& reference,
                                                 const Spectrum& weight)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < 36; ++i) sum += weight[i] * sample[i] / reference[i];
    return sum;
}

void ColorCalibration::SmoothTable(ToneTable& output, const ToneTable& input)
{
    // Built aside, so that smoothing a table onto itself reads only the
    // original values.
    ToneTable smoothed;
    for (int i = 0; i < 256; ++i) {
        const int w = std::min({i, 20, 255 - i});
        double sum = 0.0;
        for (int j = i - w; j <= i + w; ++j) sum += input[static_cast<std::size_t>(j)];
        smoothed[static_cast<std::size_t>(i)] = sum / static_cast<double>(2 * w + 1);
    }
    output = smoothed;
}

void ColorCalibration::CalculateCorrectionTable(ToneTable& output, const ToneTable& target,
                                                const ToneTable& measured)
{
    output.fill(0.0);
    output[0] = 0.0;
    // The search position only moves forward.
    std::size_t j = 0;
    for (std::size_t k = 1; k < 256; ++k) {
        const double v = target[k];
        for (;;) {
            if (measured[j + 1] <= v && v < measured[j]) {
                output[k] =
                    static_cast<double>(j) + (v - measured[j]) / (measured[j + 1] - measured[j]);
                break;
            }
            ++j;
            if (j > 254) {
                // Past the end: extrapolate with the mean slope of the last 13 steps.
                output[k] = 255.0 + 13.0 * (v - measured[255]) / (measured[255] - measured[242]);
                j = 254;
                break;
            }
        }
    }
}

void ColorCalibration::CheckToneJump(ToneTable& table, int n, const ToneJumpLimits& limits)
{
    if (n <= 2) {
        ModifyTable(table, n);
        return;
    }
    // The test stays inside the table; a start beyond it is refused by
    // ModifyTable when no jump comes first.
    const int end = std::min(n, 256);
    for (int i = 2; i < end; ++i) {
        const auto t = static_cast<std::size_t>(i);
        const double d1 = table[t] - table[t - 1];
        if (d1 < limits[0] || d1 > limits[1]) {
            ModifyTable(table, i);
            return;
        }
        const double d2 = (table[t] - 2.0 * table[t - 1]) + table[t - 2];
        if (d2 < limits[2] || d2 > limits[3]) {
            ModifyTable(table, i);
            return;
        }
    }
    ModifyTable(table, n);
}

void ColorCalibration::ModifyTable(ToneTable& table, int n)
{
    // The fit needs L = max(trunc((256 - n) * 0.3), 10) tones before n, which
    // tone 0 gives from n = 59 on; and a table has no tone from 256 on to
    // rebuild.
    if (n < 59 || n > 255) {
        ThrowInternalError(__FILE__, "CalibrationNativeLib::ColorCalibration::ModifyTable",
                           __LINE__);
    }
    const int length =
        std::max(static_cast<int>(std::trunc(static_cast<double>(256 - n) * 0.3)), 10);
    const int start = n - length;
    std::vector<int> x(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) x[static_cast<std::size_t>(i)] = start + i;
    const LinerRegression line(x.data(), table.data() + start, length, false);
    for (int i = n; i < 256; ++i) table[static_cast<std::size_t>(i)] = line(static_cast<double>(i));

    // The five tones before n move onto the straight line from table[n-5]
    // to the new table[n].
    const int knots[2] = {n - 5, n};
    const double values[2] = {table[static_cast<std::size_t>(n - 5)],
                              table[static_cast<std::size_t>(n)]};
    const LinerInterporation blend(knots, values, 2);
    for (int i = n - 5; i < n; ++i)
        table[static_cast<std::size_t>(i)] = blend(static_cast<double>(i));
}

int ColorCalibration::CalculateCID(const ToneTable& table, int n)
{
    if (n < 0 || n > 256) {
        ThrowInternalError(__FILE__, "CalibrationNativeLib::ColorCalibration::CalculateCID",
                           __LINE__);
    }
    std::vector<int> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = i;
    const LinerRegression line(x.data(), table.data(), n, true);
    const double coded = (line(1.0) - 0.5) * 256.0 + 0.5;
    // Truncation toward zero, then 0..255. A slope that is not a number
    // (no points, or all at tone 0) codes as 0.
    if (!(coded >= 1.0)) return 0;
    if (coded >= 255.0) return 255;
    return static_cast<int>(coded);
}

} // namespace CalibrationNativeLib
