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
// the record). There a file is replaced only while it is as a run made it.
// A file that the user put there or changed since is the user's: it stays
// as it is, and the run takes it as its input in place of its own. Whatever
// else is there (logs, captures, the user's own files) stays as it is.
class OfflineFolderFiles
{
public:
    // The record: one line per file made, with its size and checksum.
    static constexpr const char* RecordName = "made-by-yeno-calibrate.txt";
    // A file is written under its name with this ending beside its place,
    // then moved into place whole.
    static constexpr const char* MakingEnding = ".new";

    // Names relative to the folder with their bytes, in the order they are
    // written; the first is the one named first when it stands in the way.
    using Files = std::vector<std::pair<std::string, std::string>>;

    explicit OfflineFolderFiles(Files files);

    // FolderRefused, naming the file that stands in the way, unless the
    // files can be written into `folder`, or left there as the user's,
    // without losing anything of the user's. Reads only. Returns the names
    // of the files that are the user's.
    std::vector<std::string> Check(const std::filesystem::path& folder) const;

    // Checks again, then writes the files that are not the user's, and the
    // record. The record lists every file being written, its old and its
    // new content, before the writing starts, so a run that stops half-way
    // leaves a folder that the next run still knows as its own. Returns the
    // names of the files that are the user's, which were left as they are.
    std::vector<std::string> Write(const std::filesystem::path& folder) const;

    // Makes `folder` and the folders above it that are missing.
    // FolderRefused when the system refuses it (nothing was written),
    // std::runtime_error for any other reason.
    static void MakeFolder(const std::filesystem::path& folder);

private:
    Files files_;
};

} // namespace Calibrate
