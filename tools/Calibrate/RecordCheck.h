// Whether a file that the run asked to be written is there whole. The
// run's log files are written by the colour ID's writing, which skips a
// file it can not write without a word; the run knows what it asked for,
// so it looks at each file afterwards and names what is missing or cut
// short, with the reason the system gives now.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace Calibrate {

// A file of the run's records and what is wrong with it: empty when it is
// there whole.
struct RecordFile
{
    std::filesystem::path path;
    std::string problem;
};

// `path` must hold exactly `text`: a page that the run kept, or its log.
// `folderName` names the folder it is in ("log/", "the working folder").
RecordFile CheckTextFile(const std::filesystem::path& path, const std::string& text,
                         const std::string& folderName);

// `path` must hold `lines` lines, each ended by CR LF: a log whose values
// the run does not hold itself.
RecordFile CheckLogFile(const std::filesystem::path& path, std::size_t lines,
                        const std::string& folderName);

// Why `folder` does not take `bytes` more now, in the system's words ("log/
// takes no more now: The disk is full"), found by writing as much into a
// file of its own there and removing it again.
std::string WhyNotTaken(const std::filesystem::path& folder, std::size_t bytes,
                        const std::string& folderName);

} // namespace Calibrate
