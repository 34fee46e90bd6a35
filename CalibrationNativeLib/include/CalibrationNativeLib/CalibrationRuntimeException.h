#pragma once

#include "YenoCommonNative/Exception.h"

// The codes of CalibrationRuntimeException, a numbering of its own that
// shares nothing with YENO_ERROR_CODE.
enum CalibrationErrorCode : int {
    // A table file cannot be opened or read; the model layer also uses it for
    // the wrong counts of its tone-jump and weight files.
    CalibrationFileError = 1,
    // A line that does not parse, a wrong number of values, a selector that a
    // table does not hold.
    CalibrationContentError = 2,
    // "Internal error." of a calculation.
    CalibrationInternalError = 3,
};

// The one exception of the calibration layers. The message is passed
// through unchanged.
class CalibrationRuntimeException : public YenoCommonNative::Exception
{
public:
    CalibrationRuntimeException(const char* message, int code, const char* file,
                                const char* function, int line);
    CalibrationRuntimeException(const CalibrationRuntimeException&) = default;
    CalibrationRuntimeException& operator=(const CalibrationRuntimeException&) = default;
    ~CalibrationRuntimeException() override;
};

namespace CalibrationNativeLib {

// Every CalibrationRuntimeException is thrown through ThrowCalibrationError or
// a throw built on it (the one below, those of TableFileError.h); file,
// function and line are those of the caller's throw site, and the line
// follows the rule written beside YenoCommonNative::ThrowYenoError: a line
// that the published error table gives is passed as that fixed number, every
// other throw passes __LINE__.
[[noreturn]] void ThrowCalibrationError(const char* message, CalibrationErrorCode code,
                                        const char* file, const char* function, int line);
// Throws "Internal error." with CalibrationInternalError.
[[noreturn]] void ThrowInternalError(const char* file, const char* function, int line);

} // namespace CalibrationNativeLib
