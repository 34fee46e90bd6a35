#include "CalibrationNativeLib/TableFileError.h"

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/PathString.h"
#include "YenoCommonNative/TableFileReader.h"

namespace CalibrationNativeLib {
namespace {

std::string Message(const char* kind, const std::wstring& path, const char* suffix)
{
    return TableFileReader::Message(kind, PathString(path).ToAnsi(), suffix);
}

} // namespace

void ThrowTableFileError(const char* kind, const std::wstring& path, const char* suffix,
                         const char* file, const char* function, int line)
{
    ThrowCalibrationError(Message(kind, path, suffix).c_str(), CalibrationFileError, file, function,
                          line);
}

void ThrowTableContentError(const char* kind, const std::wstring& path, const char* suffix,
                            const char* file, const char* function, int line)
{
    ThrowCalibrationError(Message(kind, path, suffix).c_str(), CalibrationContentError, file,
                          function, line);
}

} // namespace CalibrationNativeLib
