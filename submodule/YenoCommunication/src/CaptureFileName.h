#pragma once

#include <string>

#include "win32/Types.h"

namespace YenoCommunication {

// The printer name as it may stand inside the capture file's name. The name
// comes from the device or from settings.ini, and the file must stay in the
// current folder: separators and control characters become '_', and so do
// the names "." and "..".
std::wstring CaptureFileNamePart(const std::wstring& name);

// The capture file of an offline printer opened from the printer list:
// "YYYY-MM-DD-hh-mm-ss_" of the local time, the name, "_ReceiveCommand.bin".
std::wstring TimedCaptureFileName(const SYSTEMTIME& localTime, const std::wstring& name);

// The capture file of an offline printer opened by name.
std::wstring NamedCaptureFileName(const std::wstring& name);

// A capture file name must fit, with its terminating NUL, in MAX_PATH wide
// characters.
inline bool CaptureFileNameFits(const std::wstring& fileName) { return fileName.size() < MAX_PATH; }

} // namespace YenoCommunication
