#include "Progress.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <system_error>

namespace Calibrate {
namespace {

// Whether the last text left its line open.
bool lineOpen = false;

} // namespace

void Say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    if (!text.empty())
        lineOpen = text.back() != '\n';
}

void EndLine()
{
    if (lineOpen)
        Say("\n");
}

std::string AbsolutePath(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

} // namespace Calibrate
