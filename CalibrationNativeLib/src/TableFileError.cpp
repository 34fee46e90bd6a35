#include "CalibrationNativeLib/TableFileError.h"

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/PathString.h"
#include "YenoCommonNative/TableFileReader.h"

namespace CalibrationNativeLib {
namespace {

[[noreturn]] void Throw(CalibrationErrorCode code, const char* kind, const std::wstring& path,
                        const char* suffix, const char* file, const char* function, int line)
{
    const std::string message = TableFileReader::Message(kind, PathString(path).ToAnsi(), suffix);
    throw CalibrationRuntimeException(message.c_str(), code, file, function, line);
}

} // namespace

void ThrowTableFileError(const char* kind, const std::wstring& path, const char* suffix,
                         const char* file, const char* function, int line)
{
    Throw(CalibrationFileError, kind, path, suffix, file, function, line);
}

void ThrowTableContentError(const char* kind, const std::wstring& path, const char* suffix,
                            const char* file, const char* function, int line)
{
    Throw(CalibrationContentError, kind, path, suffix, file, function, line);
}

} // namespace CalibrationNativeLib
