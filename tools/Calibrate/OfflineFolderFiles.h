#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Calibrate {

// The files that an offline run makes in its working folder, and the record
// of them there that lets a later run tell its own files from the user's.
//
// The run writes only where nothing of the user's stands: in a missing or
// empty folder, or in a folder that an earlier offline run made (it holds
// the record). There a file is replaced only while it is as that run made
// it; a file changed since is the user's, and the run refuses rather than
// replace it. Whatever else is there (logs, captures, the user's own
// files) stays as it is.
class OfflineFolderFiles
{
public:
    // The record: one line per file made, with its size and checksum.
    static constexpr const char* RecordName = "made-by-yeno-calibrate.txt";

    // Names relative to the folder with their bytes, in the order they are
    // written; the first is the one named first when it stands in the way.
    using Files = std::vector<std::pair<std::string, std::string>>;

    explicit OfflineFolderFiles(Files files);

    // FolderRefused, naming the file that stands in the way, unless the
    // files can be written into `folder` without losing anything of the
    // user's. Reads only.
    void Check(const std::filesystem::path& folder) const;

    // Checks again, then writes the files and the record. The record lists
    // the old and the new checksums while the files are written, so a run
    // that stops half-way leaves a folder that the next run still knows.
    void Write(const std::filesystem::path& folder) const;

private:
    Files files_;
};

} // namespace Calibrate
