#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Simulation {

// A file that a maker would have to replace, and was not asked to.
class FileInTheWay : public std::runtime_error
{
public:
    explicit FileInTheWay(const std::filesystem::path& path);
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes `bytes` as `file`. Unless `replace` is set, a file that is there
// already is left as it is and the write fails with FileInTheWay: the name
// is created exclusively, so a file that appears between a check and the
// write is not lost either. Otherwise std::runtime_error names the file and
// says why it could not be written (for a missing folder: which one).
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, bool replace);

// Makes `folder` and its parents; std::runtime_error names the folder and
// says why when it cannot be made.
void MakeFolders(const std::filesystem::path& folder);

// Why `file` could not be opened for writing, from the error number of the
// attempt: a missing folder is named.
std::string WriteFailureReason(const std::filesystem::path& file, int error);

} // namespace Simulation
