#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Calibrate {

// The simulated printer's timed capture files in `folder`, oldest first:
// "YYYY-MM-DD-hh-mm-ss_<printer>_ReceiveCommand.bin" by their second, and
// within a second the numbered ones that followed ("..._ReceiveCommand-2.bin",
// -3, ...) by their number.
std::vector<std::filesystem::path> CaptureFilesInOrder(const std::filesystem::path& folder);

// The capture files of `folder` that are not among `before`, oldest first.
std::vector<std::filesystem::path>
CaptureFilesSince(const std::filesystem::path& folder,
                  const std::vector<std::filesystem::path>& before);

// For a numbered capture, the words that say why it carries a number;
// empty for one without.
std::string CaptureNumberNote(const std::filesystem::path& capture);

} // namespace Calibrate
