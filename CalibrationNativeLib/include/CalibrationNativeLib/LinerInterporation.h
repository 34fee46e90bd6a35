#pragma once

#include <vector>

namespace CalibrationNativeLib {

// Piecewise linear interpolation between ascending knots; it refuses to
// extrapolate.
class LinerInterporation
{
public:
    // n >= 2 knots (fewer: CalibrationRuntimeException code 3 "Internal error.").
    LinerInterporation(const int* x, const double* y, int n);

    // A v outside the knots is CalibrationRuntimeException code 3.
    double operator()(double v) const;
    // The largest k with x_[k] <= v, at most the last interval's.
    int FindIndex(double v) const;

private:
    std::vector<double> x_;
    std::vector<double> y_;
};

} // namespace CalibrationNativeLib
