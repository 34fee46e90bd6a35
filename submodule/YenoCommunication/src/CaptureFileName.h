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
inline bool CaptureFileNameFits(const std::wstring& fileName)
{
    return fileName.size() < MAX_PATH;
}

// The name that a capture file takes when `fileName` is taken already:
// number 2, 3, ... goes after the printer's name, before "_ReceiveCommand.bin"
// ("..._NAME-2_ReceiveCommand.bin").
std::wstring NumberedCaptureFileName(const std::wstring& fileName, int number);

// Creates the capture file `fileName`, or, when a file of that name is there
// already, the first free numbered name, for reading and writing with
// `shareMode`. Each name is created exclusively, so a file that another
// printer or process holds or made is never truncated. INVALID_HANDLE_VALUE
// with the last error when no name fits or can be created.
HANDLE CreateFreshCaptureFile(const std::wstring& fileName, DWORD shareMode);

} // namespace YenoCommunication
