#include "CalibrationNativeLib/LinerInterporation.h"

#include "CalibrationNativeLib/CalibrationRuntimeException.h"

namespace CalibrationNativeLib {

LinerInterporation::LinerInterporation(const int* x, const double* y, int n)
{
    if (n < 2) {
        ThrowInternalError(__FILE__, "CalibrationNativeLib::LinerInterporation::LinerInterporation",
                           __LINE__);
    }
    x_.assign(x, x + n);
    y_.assign(y, y + n);
}

double LinerInterporation::operator()(double v) const
{
    if (v < x_.front() || v > x_.back()) {
        ThrowInternalError(__FILE__, "CalibrationNativeLib::LinerInterporation::operator ()",
                           __LINE__);
    }
    const auto k = static_cast<std::size_t>(FindIndex(v));
    return (y_[k + 1] - y_[k]) / (x_[k + 1] - x_[k]) * (v - x_[k]) + y_[k];
}

int LinerInterporation::FindIndex(double v) const
{
    const int c = static_cast<int>(x_.size());
    int lo = 0;
    int hi = c;
    int m = c / 2;
    for (;;) {
        if (x_[static_cast<std::size_t>(m)] > v) {
            hi = m;
        } else {
            lo = m;
        }
        const int next = lo + (hi - lo) / 2;
        if (next == m) break;
        m = next;
    }
    // v on the last knot still uses the last interval.
    return m + 1 == c ? m - 1 : m;
}

} // namespace CalibrationNativeLib
