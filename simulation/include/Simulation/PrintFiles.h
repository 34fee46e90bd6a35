#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Simulation {

// The bytes of print file `index` (counted from 0) of a chart: a line that
// names it, then a pattern of its own up to `size` bytes.
std::vector<std::uint8_t> PrintFileBytes(int index, std::size_t size);

// The name of print file `index` (counted from 0): "01.prn", "02.prn", ...
std::string PrintFileName(int index);

// Makes `folder` (and its parents) and writes `count` print files
// "01.prn", "02.prn", ... into it, each `size` bytes long; returns their
// paths in name order. Unless `replace` is set, a print file of those names
// that is there already stops it with FileInTheWay before anything is
// written. std::runtime_error, with the reason, when a file cannot be
// written.
std::vector<std::string> MakePrintFileFolder(const std::string& folder, int count = 14,
                                             std::size_t size = 4096, bool replace = false);

} // namespace Simulation
