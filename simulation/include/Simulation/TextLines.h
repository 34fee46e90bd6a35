#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Simulation {

// The lines of a text file, each without its line end (LF or CR LF).
inline std::vector<std::string> TextLines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace Simulation
