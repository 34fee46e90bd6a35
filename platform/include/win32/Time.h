// Conversions between the FILETIME count and the SYSTEMTIME record, to and
// from local time, and the current time.
#pragma once

#include "win32/Types.h"

// Years 1601 to 30827, months 1-12, a day that exists in that month, hours
// below 24, minutes and seconds below 60, milliseconds below 1000; the day
// of the week is ignored. Anything else fails with ERROR_INVALID_PARAMETER.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
// Any count up to 0x7FFFFFFFFFFFFFFF (14 September 30828); fills in the day
// of the week (0 = Sunday). A larger count fails with ERROR_INVALID_PARAMETER.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);

// UTC to local time and back with the time-zone rules of the C library (TZ),
// read afresh at every call. The offset is the one in force at the instant
// converted, daylight saving included.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);

void GetSystemTimeAsFileTime(LPFILETIME systemTimeAsFileTime);
void GetSystemTime(LPSYSTEMTIME systemTime);
void GetLocalTime(LPSYSTEMTIME systemTime);

// Milliseconds since the system started, on a clock that only moves
// forward: setting the system clock changes nothing here, so time bounds are
// measured with it.
ULONGLONG GetTickCount64();
