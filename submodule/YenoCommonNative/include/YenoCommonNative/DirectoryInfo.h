#pragma once

#include <string>

#include "YenoCommonNative/FileSystemInfo.h"

namespace YenoCommonNative {

// A directory: its full path always ends with a separator, unless the full
// path could not be made, when it is empty.
class DirectoryInfo final : public FileSystemInfo
{
public:
    explicit DirectoryInfo(const std::wstring& path);

    DateTime CreationTime() override;
    DateTime LastAccessTime() override;
    DateTime LastWriteTime() override;
    bool Exists() override;
    // Deletes the directory with its content through the shell.
    void Delete() override;
    // Directories have no attributes to set here.
    void SetAttributes(std::uint32_t attributes) override;
};

} // namespace YenoCommonNative
