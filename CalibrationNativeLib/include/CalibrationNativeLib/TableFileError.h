#pragma once

#include <string>

#include "YenoCommonNative/TableFileReader.h"

namespace CalibrationNativeLib {

// The readers of this library apply the common line rules, and report what
// they find through the frame below.
using YenoCommonNative::TableFileReader;

// The CalibrationRuntimeException of a calibration table reader, with the
// message kind + "のファイル(" + path + suffix (kind and suffix in UTF-8, the
// path converted to the system ANSI code page). file, function and line are
// those of the caller's throw site.
// CalibrationFileError: the file cannot be opened or read (and the model's
// count errors of its tone-jump and weight files).
[[noreturn]] void ThrowTableFileError(const char* kind, const std::wstring& path,
                                      const char* suffix, const char* file, const char* function,
                                      int line);
// CalibrationContentError: the content is wrong.
[[noreturn]] void ThrowTableContentError(const char* kind, const std::wstring& path,
                                         const char* suffix, const char* file, const char* function,
                                         int line);

} // namespace CalibrationNativeLib
