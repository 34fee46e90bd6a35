#pragma once

#include <cstdint>
#include <string>

#include "YenoCommonNative/DateTime.h"

namespace YenoCommonNative {

// A file-system entry named by its full path. It is not deleted through a
// pointer to this base, so the destructor is not virtual.
class FileSystemInfo
{
public:
    // Local times; 1601-01-01 00:00:00.000 when the entry cannot be read.
    virtual DateTime CreationTime() = 0;
    virtual DateTime LastAccessTime() = 0;
    virtual DateTime LastWriteTime() = 0;
    virtual bool Exists() = 0;
    virtual void Delete() = 0;
    virtual void SetAttributes(std::uint32_t attributes) = 0;

    std::wstring FullName() const { return fullPath_; }
    // With the dot (".txt"), or empty.
    std::wstring Extension() const;
    // The last component; a trailing separator is ignored ("/a/b/" gives "b").
    std::wstring Name() const;
    // The full path of the argument, with no separator added.
    void SetPath(const std::wstring& path);

protected:
    FileSystemInfo() = default;
    FileSystemInfo(const FileSystemInfo&) = default;
    FileSystemInfo& operator=(const FileSystemInfo&) = default;
    ~FileSystemInfo() = default;

    // The result of GetFullPathNameW, empty when that fails.
    std::wstring fullPath_;
};

} // namespace YenoCommonNative
