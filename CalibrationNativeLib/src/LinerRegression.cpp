#include "CalibrationNativeLib/LinerRegression.h"

#include "CalibrationNativeLib/CalibrationRuntimeException.h"

namespace CalibrationNativeLib {

LinerRegression::LinerRegression(const int* x, const double* y, int n, bool zeroIntercept)
{
    if (n < 0) {
        ThrowInternalError(__FILE__, "CalibrationNativeLib::LinerRegression::LinerRegression",
                           __LINE__);
    }
    const std::vector<double> xs(x, x + n);
    const std::vector<double> ys(y, y + n);
    if (zeroIntercept) {
        CalculateCoeff0(xs, ys);
    } else {
        CalculateCoeff(xs, ys);
    }
}

void LinerRegression::CalculateCoeff0(const std::vector<double>& x, const std::vector<double>& y)
{
    if (x.size() != y.size()) {
        ThrowInternalError(__FILE__, "CalibrationNativeLib::LinerRegression::CalculateCoeff0",
                           __LINE__);
    }
    double sxx = 0.0;
    double sxy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    a_ = sxy / sxx;
    b_ = 0.0;
}

void LinerRegression::CalculateCoeff(const std::vector<double>& x, const std::vector<double>& y)
{
    if (x.size() != y.size()) {
        ThrowInternalError(__FILE__, "CalibrationNativeLib::LinerRegression::CalculateCoeff",
                           __LINE__);
    }
    const auto n = static_cast<double>(x.size());
    double sx = 0.0;
    double sy = 0.0;
    double sxx = 0.0;
    double sxy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double d = n * sxx - sx * sx;
    b_ = (sxx * sy - sxy * sx) / d;
    a_ = (n * sxy - sy * sx) / d;
}

double LinerRegression::operator()(double x) const
{
    return a_ * x + b_;
}

} // namespace CalibrationNativeLib
