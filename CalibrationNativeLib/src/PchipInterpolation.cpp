#include "CalibrationNativeLib/PchipInterpolation.h"

#include <algorithm>
#include <cmath>

#include "CalibrationNativeLib/CalibrationRuntimeException.h"

namespace CalibrationNativeLib {

PchipInterpolation::PchipInterpolation(const int* x, const double* y, int n)
{
    // One interval at least; fewer knots would leave the slopes unreadable.
    if (n < 2) {
        ThrowInternalError(__FILE__, "CalibrationNativeLib::PchipInterpolation::PchipInterpolation",
                           __LINE__);
    }
    x_.assign(x, x + n);
    y_.assign(y, y + n);
    CalculateSlope();
}

int PchipInterpolation::ProductSign(double a, double b)
{
    // For a finite non-zero product this is |a*b| / (a*b). An overflowing
    // product keeps its sign; a product that is not a number has none.
    const double product = a * b;
    if (product > 0.0) return 1;
    if (product < 0.0) return -1;
    return 0;
}

void PchipInterpolation::CalculateSlope()
{
    const std::size_t n = x_.size();
    d_.assign(n, 0.0);
    if (n < 2) return;
    std::vector<double> h(n - 1);
    std::vector<double> delta(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        h[k] = x_[k + 1] - x_[k];
        delta[k] = (y_[k + 1] - y_[k]) / h[k];
    }
    if (n == 2) {
        d_[0] = delta[0];
        d_[1] = delta[0];
        return;
    }

    // Non-centred three-point slope at the left end, kept to the secant's
    // sign and limited to three times it where the data turn.
    d_[0] = ((2.0 * h[0] + h[1]) / (h[0] + h[1])) * delta[0] - (h[0] / (h[0] + h[1])) * delta[1];
    if (ProductSign(d_[0], delta[0]) != 1) {
        d_[0] = 0.0;
    } else if (ProductSign(delta[0], delta[1]) == -1 &&
               std::fabs(d_[0]) > std::fabs(3.0 * delta[0])) {
        d_[0] = 3.0 * delta[0];
    }

    // Inner knots: a weighted harmonic mean of the two secants, zero at a
    // local extreme.
    for (std::size_t k = 1; k + 1 < n; ++k) {
        if (ProductSign(delta[k - 1], delta[k]) != 1) {
            d_[k] = 0.0;
            continue;
        }
        const double hs = h[k - 1] + h[k];
        const double w1 = (h[k - 1] + hs) / (3.0 * hs);
        const double w2 = (hs + h[k]) / (3.0 * hs);
        const double dmax = std::max(std::fabs(delta[k - 1]), std::fabs(delta[k]));
        const double dmin = std::min(std::fabs(delta[k - 1]), std::fabs(delta[k]));
        d_[k] = dmin / (w1 * (delta[k - 1] / dmax) + w2 * (delta[k] / dmax));
    }

    // The right end mirrors the left.
    const std::size_t a = n - 3;
    const std::size_t b = n - 2;
    d_[n - 1] =
        ((2.0 * h[b] + h[a]) / (h[a] + h[b])) * delta[b] - (h[b] / (h[a] + h[b])) * delta[a];
    if (ProductSign(d_[n - 1], delta[b]) != 1) {
        d_[n - 1] = 0.0;
    } else if (ProductSign(delta[a], delta[b]) == -1 &&
               std::fabs(d_[n - 1]) > std::fabs(3.0 * delta[b])) {
        d_[n - 1] = 3.0 * delta[b];
    }
}

// A t on an inner knot uses the interval that ends there.
int PchipInterpolation::FindInterval(double t) const
{
    int lo = 0;
    int hi = static_cast<int>(x_.size()) - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (t > x_[static_cast<std::size_t>(mid)]) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo > 0 ? lo - 1 : 0;
}

double PchipInterpolation::operator()(double t) const
{
    if (x_.size() < 2) {
        ThrowInternalError(__FILE__, "CalibrationNativeLib::PchipInterpolation::operator ()",
                           __LINE__);
    }
    const auto k = static_cast<std::size_t>(FindInterval(t));
    const double h = x_[k + 1] - x_[k];
    const double delta = (y_[k + 1] - y_[k]) / h;
    const double s = t - x_[k];
    const double c2 = (3.0 * delta - 2.0 * d_[k] - d_[k + 1]) / h;
    const double c3 = (d_[k] + d_[k + 1] - 2.0 * delta) / (h * h);
    return y_[k] + s * (d_[k] + s * (c2 + s * c3));
}

} // namespace CalibrationNativeLib
