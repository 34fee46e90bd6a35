#include "CalibrationNativeLib/RunningAverage.h"

namespace CalibrationNativeLib {

double RunningAverage::Add(double x)
{
    count = count + 1;
    average = average + (x - average) / static_cast<double>(count);
    return average;
}

} // namespace CalibrationNativeLib
