#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Calibrate {

// A path as the run names it to the user: absolute, without "." and "..".
std::string AbsolutePath(const std::filesystem::path& path);

// The items one after the other, `separator` between two.
std::string Joined(const std::vector<std::string>& items, const char* separator);

} // namespace Calibrate
