// The bounded wide formatted output of the C run-time.
#pragma once

#include <cstddef>

// Formats into `buffer` of `bufferCount` characters, terminator included.
// Returns the number of characters written without the terminator; -1, with
// `buffer` made empty when it has room, when an argument is null or zero, or
// when the text and its terminator do not fit. The conversions are those of
// the C library's wide printf; the system passes integer conversions only.
int swprintf_s(wchar_t* buffer, std::size_t bufferCount, const wchar_t* format, ...);
