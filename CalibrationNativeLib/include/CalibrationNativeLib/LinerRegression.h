#pragma once

#include <vector>

namespace CalibrationNativeLib {

// Least-squares straight line, with or without an intercept.
class LinerRegression
{
public:
    // n points (x[i], y[i]); a negative n is CalibrationRuntimeException
    // code 3 "Internal error.".
    LinerRegression(const int* x, const double* y, int n, bool zeroIntercept);

    // Through the origin: a_ = Sxy / Sxx, b_ = 0.
    void CalculateCoeff0(const std::vector<double>& x, const std::vector<double>& y);
    // Ordinary least squares.
    void CalculateCoeff(const std::vector<double>& x, const std::vector<double>& y);

    double operator()(double x) const;

    double a_ = 0.0;
    double b_ = 0.0;
};

} // namespace CalibrationNativeLib
