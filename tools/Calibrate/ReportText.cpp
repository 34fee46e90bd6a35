/*
 * Small helpers that turn paths and lists into text for messages.
 */
#include "ReportText.h"

#include <system_error>

namespace Calibrate {

std::string AbsolutePath(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

// The separator goes before each item once there is text: "a" and "b" with ", " give "a, b", and
// no items give an empty text.
std::string Joined(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

} // namespace Calibrate
