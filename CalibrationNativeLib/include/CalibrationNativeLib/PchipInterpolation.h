#pragma once

#include <vector>

namespace CalibrationNativeLib {

// Shape-preserving piecewise cubic Hermite interpolation: monotone data stay
// monotone and nothing overshoots between the knots.
class PchipInterpolation
{
public:
    PchipInterpolation() = default;
    // n knots, strictly increasing, n >= 2 (fewer: CalibrationRuntimeException
    // code 3 "Internal error.").
    PchipInterpolation(const int* x, const double* y, int n);

    void CalculateSlope();
    int FindInterval(double t) const;
    // Beyond the last knot the last cubic extrapolates.
    double operator()(double t) const;

    // 0 when a*b is 0 (or not a number), else the sign of a*b as +1 or -1.
    static int ProductSign(double a, double b);

private:
    std::vector<double> x_;
    std::vector<double> y_;
    std::vector<double> d_;
};

} // namespace CalibrationNativeLib
