#include "CalibrationNativeLib/CalibrationRuntimeException.h"

CalibrationRuntimeException::CalibrationRuntimeException(const char* message, int code,
                                                         const char* file, const char* function,
                                                         int line)
    : YenoCommonNative::Exception(message, static_cast<YenoCommonNative::YENO_ERROR_CODE>(code),
                                  file, function, line)
{
}

CalibrationRuntimeException::~CalibrationRuntimeException() = default;

void CalibrationNativeLib::ThrowCalibrationError(const char* message, CalibrationErrorCode code,
                                                 const char* file, const char* function, int line)
{
    throw CalibrationRuntimeException(message, code, file, function, line);
}

void CalibrationNativeLib::ThrowInternalError(const char* file, const char* function, int line)
{
    ThrowCalibrationError("Internal error.", CalibrationInternalError, file, function, line);
}
