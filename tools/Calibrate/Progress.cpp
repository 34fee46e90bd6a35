/*
 * Formats progress texts, writes them to standard output and flushes each one at once, so that an
 * unfinished line is seen while the work goes on. Two variables shared by the functions remember
 * whether the last line is open and which write error came first. They have no lock, so calls must
 * not overlap.
 */
#include "Progress.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace Calibrate {
namespace {

// Whether the last text left its line open.
bool lineOpen = false;
// The error of the first write to standard output that failed, or 0.
int outputError = 0;

// Keeps the first error, as later ones may be mere consequences. EIO stands in when the library
// set no errno, because 0 means that nothing failed.
void NoteOutputFailure()
{
    if (outputError == 0)
        outputError = errno != 0 ? errno : EIO;
}

} // namespace

void Say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The first vsnprintf uses up its argument list, so the second needs a copy made beforehand.
    // The first one measures: "%d%%" with 50 gives 3, and the second writes those 3 characters and
    // the terminator.
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    // Cleared so that an error left by some earlier call is not taken for the reason of this
    // write.
    errno = 0;
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0)
        NoteOutputFailure();
    // An empty text changes nothing on the line, so the state stays as it was.
    if (!text.empty())
        lineOpen = text.back() != '\n';
}

void EndLine()
{
    if (lineOpen)
        Say("\n");
}

std::string StandardOutputFailure()
{
    // The flush and the stream's error flag also catch failures of writes that did not go through
    // Say.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        NoteOutputFailure();
    return outputError == 0 ? std::string() : std::string(std::strerror(outputError));
}

std::string AbsolutePath(const std::filesystem::path& path)
{
    // The overload with an error code does not throw for a system error, so naming a path in a
    // message does not itself end the run.
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

} // namespace Calibrate
