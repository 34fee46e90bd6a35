#pragma once

#include "YenoCommonNative/Exception.h"

// The one exception of the calibration layers. Its codes are its own:
// 1 a table file cannot be opened (or read), 2 bad content, 3 "Internal error."
// of a calculation. The message is passed through unchanged.
class CalibrationRuntimeException : public YenoCommonNative::Exception
{
public:
    CalibrationRuntimeException(const char* message, int code, const char* file,
                                const char* function, int line);
    CalibrationRuntimeException(const CalibrationRuntimeException&) = default;
    CalibrationRuntimeException& operator=(const CalibrationRuntimeException&) = default;
    ~CalibrationRuntimeException() override;
};
