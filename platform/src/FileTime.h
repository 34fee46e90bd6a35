// Conversions between FILETIME and the C library's times, for the file
// functions; they count from the one 1601 epoch of Time.cpp.
#pragma once

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

#include "win32/Types.h"

namespace YenoPlatform {

// A time before 1601 gives zero.
FILETIME FileTimeFromTimespec(const struct timespec& time);

// The time a FILETIME stands for; false for a value beyond the C library's.
bool TimespecFromFileTime(const FILETIME& time, struct timespec& result);

// The three file times from statx; the creation time is the birth time
// where the file system keeps one, else the last write time.
inline constexpr unsigned FileTimesMask = STATX_ATIME | STATX_MTIME | STATX_BTIME;
void FileTimesOf(const struct statx& status, FILETIME* creationTime, FILETIME* lastAccessTime,
                 FILETIME* lastWriteTime);

} // namespace YenoPlatform
