// Functions that work on a name rather than on a handle.
#include <filesystem>
#include <system_error>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileObject.h"
#include "LastError.h"
#include "ShareLock.h"
#include "YenoPlatform/NativePath.h"
#include "win32/File.h"

using YenoPlatform::Fail;
using YenoPlatform::FailFromErrno;

namespace {

// A file moved to another file system is copied, then its name removed.
BOOL CopyAcrossFileSystems(const std::string& source, const std::string& target)
{
    std::error_code error;
    // With copy_options::none an existing target is an error, which keeps the rule of MoveFileW
    // that a move never replaces a file.
    if (!std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, error)) {
        std::error_code ignored;
        // A failed copy may leave a partial target, which is removed. On EEXIST the target was
        // there before this call and must stay.
        if (error.value() != EEXIST) std::filesystem::remove(target, ignored);
        return Fail(YenoPlatform::Win32ErrorFromErrno(error.value()), FALSE);
    }
    if (unlink(source.c_str()) != 0) {
        // Saved first, because the unlink of the target may overwrite errno.
        const int cause = errno;
        // The source could not be removed, so the copy is taken back; otherwise the file would
        // remain under both names.
        unlink(target.c_str());
        return Fail(YenoPlatform::Win32ErrorFromErrno(cause), FALSE);
    }
    return TRUE;
}

} // namespace

BOOL DeleteFileW(LPCWSTR fileName)
{
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const std::string path = YenoPlatform::NativePath(fileName);
    struct stat status;
    if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    // lstat looks at a link itself and not at its target, matching unlink, which removes the link.
    // A dangling link can therefore be deleted.
    if (lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? Fail(YenoPlatform::MissingNameError(path), FALSE)
                               : FailFromErrno(FALSE);
    }
    // unlink asks for write permission on the folder, not on the file, so the read-only attribute
    // has to be enforced here.
    if (S_ISDIR(status.st_mode) || YenoPlatform::IsReadOnly(status)) {
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    }
    // unlink succeeds on a file that is open elsewhere, so sharing must be checked before it.
    if (const DWORD error = YenoPlatform::CheckDeleteSharing(path); error != ERROR_SUCCESS) {
        return Fail(error, FALSE);
    }
    if (unlink(path.c_str()) != 0) return FailFromErrno(FALSE);
    return TRUE;
}

BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName)
{
    if (existingFileName == nullptr || newFileName == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const std::string source = YenoPlatform::NativePath(existingFileName);
    const std::string target = YenoPlatform::NativePath(newFileName);
    if (source.empty() || target.empty()) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    struct stat status;
    // The type found here is used again further down, to decide whether a move between file
    // systems may be done by copying.
    if (lstat(source.c_str(), &status) != 0) {
        return errno == ENOENT ? Fail(YenoPlatform::MissingNameError(source), FALSE)
                               : FailFromErrno(FALSE);
    }
    if (const DWORD error = YenoPlatform::CheckDeleteSharing(source); error != ERROR_SUCCESS) {
        return Fail(error, FALSE);
    }
    // The target must not exist; RENAME_NOREPLACE makes the test and the
    // rename one step.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return TRUE;
    }
    switch (errno) {
    case EEXIST:
        return Fail(ERROR_ALREADY_EXISTS, FALSE);
    case ENOENT:
        // The source was found a moment ago, so a missing name is put down to the folder of the
        // target.
        return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    case EXDEV:
        // Only a regular file can be moved by copying; directories, links and devices are refused.
        if (!S_ISREG(status.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE, FALSE);
        return CopyAcrossFileSystems(source, target);
    default:
        return FailFromErrno(FALSE);
    }
}

DWORD GetFileAttributesW(LPCWSTR fileName)
{
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, INVALID_FILE_ATTRIBUTES);
    const std::string path = YenoPlatform::NativePath(fileName);
    if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
    struct stat status;
    // stat follows links, unlike the lstat in DeleteFileW, so the attributes are those of the
    // target and a dangling link is not found.
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? Fail(YenoPlatform::MissingNameError(path), INVALID_FILE_ATTRIBUTES)
                               : FailFromErrno(INVALID_FILE_ATTRIBUTES);
    }
    return YenoPlatform::AttributesOf(status);
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes)
{
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const std::string path = YenoPlatform::NativePath(fileName);
    struct stat status;
    if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? Fail(YenoPlatform::MissingNameError(path), FALSE)
                               : FailFromErrno(FALSE);
    }
    // Directories are never reported as read-only, so there is nothing to store and the call
    // simply succeeds.
    if (S_ISDIR(status.st_mode)) return TRUE;
    mode_t mode = status.st_mode & 07777;
    if (fileAttributes & FILE_ATTRIBUTE_READONLY) {
        // All three write bits must go, as IsReadOnly is false while any one is left: 0644 becomes
        // 0444.
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if (YenoPlatform::IsReadOnly(status)) {
        // Only a file that is read-only now gets a bit back, and only the owner's: 0444 becomes
        // 0644. Other modes keep the permissions they have.
        mode |= S_IWUSR;
    }
    // chmod is skipped when nothing changes, as it would fail for a file of another user even with
    // the same mode.
    if (mode != (status.st_mode & 07777) && chmod(path.c_str(), mode) != 0) {
        return FailFromErrno(FALSE);
    }
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES)
{
    if (pathName == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const std::string path = YenoPlatform::NativePath(pathName);
    if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    // Creates only the last folder of the path; a missing parent gives ENOENT. The umask narrows
    // 0777.
    if (mkdir(path.c_str(), 0777) == 0) return TRUE;
    switch (errno) {
    case EEXIST:
        return Fail(ERROR_ALREADY_EXISTS, FALSE);
    case ENOENT:
    // A part of the path is a file and not a folder, which counts as a path that does not exist.
    case ENOTDIR:
        return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    default:
        return FailFromErrno(FALSE);
    }
}
