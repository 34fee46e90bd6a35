/*
 * Sends progress to stdout and problems to stderr, keeping the first stdout error for
 * ProgressLost.
 */
#include "ConsoleSink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace Calibrate {

void ConsoleSink::NoteOutputFailure()
{
    // EIO replaces an errno of 0, since 0 here means nothing failed.
    if (outputError_ == 0) outputError_ = errno != 0 ? errno : EIO;
}

void ConsoleSink::WriteProgress(std::string_view text)
{
    const std::string line(text);
    errno = 0;
    if (std::fputs(line.c_str(), stdout) == EOF || std::fflush(stdout) != 0) NoteOutputFailure();
}

void ConsoleSink::WriteProblem(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

std::string ConsoleSink::ProgressLost()
{
    errno = 0;
    // The sticky ferror flag also reveals failed stdout writes made outside this class.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) NoteOutputFailure();
    return outputError_ == 0 ? std::string() : std::string(std::strerror(outputError_));
}

} // namespace Calibrate
