/*
 * Formats wide text into the caller's buffer; a bad argument or a text that does not fit gives -1
 * with errno set.
 */
#include "win32/StdIo.h"

#include <cerrno>
#include <cstdarg>
#include <cwchar>

int swprintf_s(wchar_t* buffer, std::size_t bufferCount, const wchar_t* format, ...)
{
    if (buffer == nullptr || bufferCount == 0) {
        errno = EINVAL;
        return -1;
    }
    // The buffer is already known to be usable, so it is left as an empty string.
    if (format == nullptr) {
        buffer[0] = L'\0';
        errno = EINVAL;
        return -1;
    }
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vswprintf(buffer, bufferCount, format, arguments);
    va_end(arguments);
    if (written < 0) {
        // A text cut short would name another file than the caller meant.
        buffer[0] = L'\0';
        errno = ERANGE;
        return -1;
    }
    return written;
}
