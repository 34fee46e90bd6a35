#pragma once

#include <filesystem>
#include <string>

#include "win32/Types.h"

namespace Calibrate {

// Holds a working folder for one run: its lock file, open for writing and
// shared for reading only, so that a second run cannot open it for writing
// while this one lives, and can read from it who holds the folder. The lock
// goes with the process, however it ends, so a lock file that a killed run
// left blocks nobody; the file itself is removed when the holder lets go,
// or when a signal ends the process.
class WorkingFolderLock
{
public:
    static constexpr const char* FileName = "yeno-calibrate.lock";

    // Takes the lock of `folder`. Without `create`, a folder without a lock
    // file is left as it is and not held (Holds() is false). FolderRefused
    // when another run holds it, or when the system refuses to make the
    // lock file there (the folder then takes no file of the run's);
    // std::runtime_error when it cannot be made for another reason.
    WorkingFolderLock(const std::filesystem::path& folder, bool create);
    // Removes the lock file while it is still held, so no other run can
    // have taken it in between.
    ~WorkingFolderLock();
    WorkingFolderLock(WorkingFolderLock&& other) noexcept;
    WorkingFolderLock& operator=(WorkingFolderLock&& other) noexcept;
    WorkingFolderLock(const WorkingFolderLock&) = delete;
    WorkingFolderLock& operator=(const WorkingFolderLock&) = delete;

    bool Holds() const;

    // Writes into the lock file which run holds the folder: this process's
    // ID and the local time now. From then on a signal that ends the
    // process removes the lock file too.
    void SayWhoHolds();

private:
    void Open(bool create);
    bool WriteHolder(const std::string& text);
    bool NameHolds(const std::string& text) const;
    void Release() noexcept;

    std::filesystem::path folder_;
    HANDLE file_;
    // What this run wrote into the lock file, empty until it did.
    std::string said_;
    // Whether a signal removes this lock file.
    bool armed_ = false;
};

} // namespace Calibrate
