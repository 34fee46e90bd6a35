#pragma once

#include <string>

#include "win32/Types.h"

namespace YenoCommonNative {

// Saves the process's current directory, optionally switches to another,
// and switches back when destroyed. The current directory belongs to the
// whole process, so every thread sees the switch while the guard lives.
// Switching and restoring report nothing; a switch that fails leaves the
// process where it was.
class CurrentDirectoryGuard
{
public:
    struct LogFolderTag
    {
    };
    static constexpr LogFolderTag LogFolder{};

    CurrentDirectoryGuard();
    // Switches to "./log".
    explicit CurrentDirectoryGuard(LogFolderTag);
    explicit CurrentDirectoryGuard(const std::wstring& directory);
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

    // Reads the current directory into the guard again; the result is what
    // GetCurrentDirectoryW returns (0, or BufferLength() and more, when the
    // directory was not saved).
    DWORD Save();

    static std::wstring GetCurrentDirectory();
    static bool SetCurrentDirectory(const std::wstring& directory);
    static constexpr int BufferLength() { return 260; }

private:
    // Switches only when the current directory was saved: otherwise the
    // guard could never switch back.
    void SwitchTo(const wchar_t* directory);

    wchar_t directory_[260] = {};
};

} // namespace YenoCommonNative
