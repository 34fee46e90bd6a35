#pragma once

#include <filesystem>
#include <string>

#include "win32/Types.h"

namespace Calibrate {

// Holds a working folder for one run: its lock file, open for writing and
// shared for reading only, so that a second run cannot open it for writing
// while this one lives, and can read from it who holds the folder. The lock
// goes with the process, however it ends; the file stays.
class WorkingFolderLock
{
public:
    static constexpr const char* FileName = "yeno-calibrate.lock";

    // Takes the lock of `folder`. Without `create`, a folder without a lock
    // file is left as it is and not held (Holds() is false). FolderRefused
    // when another run holds it; std::runtime_error when the lock file
    // cannot be made.
    WorkingFolderLock(const std::filesystem::path& folder, bool create);
    ~WorkingFolderLock();
    WorkingFolderLock(WorkingFolderLock&& other) noexcept;
    WorkingFolderLock& operator=(WorkingFolderLock&& other) noexcept;
    WorkingFolderLock(const WorkingFolderLock&) = delete;
    WorkingFolderLock& operator=(const WorkingFolderLock&) = delete;

    bool Holds() const;

    // Writes into the lock file which run holds the folder: this process's
    // ID and the local time now.
    void SayWhoHolds();

private:
    std::filesystem::path folder_;
    HANDLE file_;
};

} // namespace Calibrate
