// The object behind a file or directory handle, and the helpers the file,
// path and shell functions share.
#pragma once

#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include "KernelObject.h"
#include "ShareLock.h"
#include "win32/File.h"

namespace YenoPlatform {

class FileObject : public KernelObject
{
public:
    FileObject(int descriptor, int lockDescriptor, FileRights access, bool isDirectory,
               dev_t device, ino_t inode);
    ~FileObject() override;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    void OnLastClose() override;
    // Waits until a read can go ahead: 1 when it can, 0 when nothing came
    // within the device's wait (the read then succeeds with no bytes), -1 on
    // a failure (last error set). Files are always ready.
    virtual int AwaitInput() { return 1; }

    int Descriptor() const { return descriptor_; }
    bool CanRead() const { return access_.read && !isDirectory_; }
    bool CanWrite() const { return access_.write && !isDirectory_; }

private:
    int descriptor_;
    int lockDescriptor_; // -1 when the share locks sit on descriptor_
    FileRights access_;
    bool isDirectory_;
    dev_t device_;
    ino_t inode_;
};

// The open that CreateFileW does once the name is a kernel name (UTF-8).
// Other parts of the layer that resolve names of their own open through it.
HANDLE OpenFileHandle(const std::string& nativePath, DWORD desiredAccess, DWORD shareMode,
                      DWORD creationDisposition, DWORD flagsAndAttributes);

// A file without any write bit is read-only; directories never are.
bool IsReadOnly(const struct stat& status);
DWORD AttributesOf(const struct stat& status);

// The error for a name that could not be found: ERROR_PATH_NOT_FOUND when a
// folder on the way is missing, else ERROR_FILE_NOT_FOUND.
DWORD MissingNameError(const std::string& nativePath);

} // namespace YenoPlatform
