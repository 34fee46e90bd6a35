// Opening files and the functions on a file handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileObject.h"
#include "FileTime.h"
#include "LastError.h"
#include "OpenFiles.h"
#include "ShareLock.h"
#include "UsbDevice.h"
#include "UsbTree.h"
#include "YenoPlatform/NativePath.h"
#include "win32/File.h"

namespace YenoPlatform {
namespace {

// A negative descriptor stands for "none" and is skipped, so callers can pass on a lock descriptor
// of -1 without testing it.
void CloseQuietly(int descriptor)
{
    if (descriptor >= 0) close(descriptor);
}

// Error exit for an open that already holds descriptors. The error code arrives as an argument, so
// it was worked out from errno before close could overwrite errno, and Fail comes last so that its
// error is the one the caller finds.
HANDLE FailAndClose(DWORD error, int descriptor, int lockDescriptor)
{
    CloseQuietly(lockDescriptor);
    CloseQuietly(descriptor);
    return Fail(error, INVALID_HANDLE_VALUE);
}

// Reached from OpenFileHandle once stat has shown a directory. The directory already exists, so
// CREATE_NEW fails, and the two dispositions that would empty a file are refused; only
// OPEN_EXISTING and OPEN_ALWAYS go on.
HANDLE OpenDirectory(const std::string& path, FileRights access, FileRights share,
                     DWORD disposition, DWORD flags)
{
    if ((flags & FILE_FLAG_BACKUP_SEMANTICS) == 0)
        return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    if (disposition == CREATE_NEW) return Fail(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
    if (disposition != OPEN_EXISTING && disposition != OPEN_ALWAYS) {
        return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    }
    // O_DIRECTORY makes the open fail if the name has come to mean something other than a
    // directory since the caller's stat.
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return FailFromErrno(INVALID_HANDLE_VALUE);
    struct stat status;
    if (fstat(descriptor, &status) != 0)
        return FailAndClose(Win32ErrorFromErrno(errno), descriptor, -1);
    if (const DWORD error = AcquireShare(descriptor, access, share); error != ERROR_SUCCESS) {
        return FailAndClose(error, descriptor, -1);
    }
    NoteOpen(status.st_dev, status.st_ino, false, path);
    // OPEN_ALWAYS succeeds here but still reports ERROR_ALREADY_EXISTS, as the directory was there
    // before the call; the valid handle tells this apart from a failure.
    SetLastError(disposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return RegisterHandle(
        std::make_shared<FileObject>(descriptor, -1, access, true, status.st_dev, status.st_ino));
}

// What an open asks for. Deleting at close needs the delete right, so that
// other opens must share it.
FileRights RequestedRights(DWORD desiredAccess, bool deleteOnClose)
{
    FileRights access;
    access.read = (desiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
    access.write =
        (desiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
    access.remove = (desiredAccess & (DELETE | GENERIC_ALL)) != 0 || deleteOnClose;
    return access;
}

// The values are given by position: read, write, remove. A share right that is not named here is
// denied to other opens.
FileRights SharedRights(DWORD shareMode)
{
    return FileRights{(shareMode & FILE_SHARE_READ) != 0, (shareMode & FILE_SHARE_WRITE) != 0,
                      (shareMode & FILE_SHARE_DELETE) != 0};
}

// A missing name under /dev, or under the device root that the USB tree
// uses, is never created: it stands for a device that is not there.
bool IsDeviceName(const std::string& path)
{
    // rfind with position 0 is a prefix test. The closing slash belongs to the prefix, so
    // "/dev/ttyX" matches while "/device/x" does not.
    return path.rfind("/dev/", 0) == 0 || path.rfind(Usb::DeviceRoot() + "/", 0) == 0;
}

int OpenFlagsOf(FileRights access, DWORD disposition)
{
    // O_CLOEXEC keeps the descriptor out of programs started with exec, and O_NOCTTY stops a
    // terminal device from becoming the controlling terminal of the process.
    int openFlags = O_CLOEXEC | O_NOCTTY;
    // A request with neither read nor write, such as one for DELETE alone, still needs some mode
    // and gets O_RDONLY. ReadFile refuses such a handle all the same, because CanRead looks at the
    // requested rights and not at the descriptor.
    openFlags |= access.write ? (access.read ? O_RDWR : O_WRONLY) : O_RDONLY;
    // O_EXCL makes the existence test and the creation one step; a file that appears after the
    // caller's stat gives EEXIST. O_TRUNC is never added for any disposition, as OpenFileHandle
    // truncates separately.
    if (disposition == CREATE_NEW) openFlags |= O_CREAT | O_EXCL;
    if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) openFlags |= O_CREAT;
    return openFlags;
}

// Where the share locks go. Read locks need a descriptor open for reading:
// a write-only open of a regular file gets a second, read-only one for them
// (and no locks when that cannot be opened). Anything else is never opened
// twice, as opening a device twice may be refused or have effects of its
// own, so its write-only open takes no locks.
struct ShareDescriptors
{
    int lock = -1;  // the extra descriptor to close with the handle, or -1
    int share = -1; // the descriptor the locks are taken on, or -1 for none
};

ShareDescriptors ChooseShareDescriptor(const std::string& path, int descriptor, int openFlags,
                                       const struct stat& status)
{
    // A descriptor that can read carries the locks itself. The lock field stays -1, since the
    // handle would otherwise close the same descriptor twice.
    if ((openFlags & O_ACCMODE) != O_WRONLY) return ShareDescriptors{-1, descriptor};
    if (!S_ISREG(status.st_mode)) return ShareDescriptors{};
    const int lock = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    // If the second open failed, both fields are -1: the caller then skips AcquireShare and has
    // nothing extra to close.
    return ShareDescriptors{lock, lock};
}

} // namespace

// Takes over both descriptors; the destructor closes them. Device and inode are kept so that
// OnLastClose can name the same file that was given to NoteOpen.
FileObject::FileObject(int descriptor, int lockDescriptor, FileRights access, bool isDirectory,
                       dev_t device, ino_t inode)
    : descriptor_(descriptor), lockDescriptor_(lockDescriptor), access_(access),
      isDirectory_(isDirectory), device_(device), inode_(inode)
{
}

FileObject::~FileObject()
{
    CloseQuietly(lockDescriptor_);
    CloseQuietly(descriptor_);
}

// The counterpart of the NoteOpen made when the handle was opened. The file is identified by
// device and inode, which stay the same when its name changes.
void FileObject::OnLastClose()
{
    NoteClose(device_, inode_);
}

bool IsReadOnly(const struct stat& status)
{
    // Any single write bit counts, whoever it belongs to: 0444 is read-only, but 0464 is not, even
    // though its owner cannot write.
    return !S_ISDIR(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

DWORD AttributesOf(const struct stat& status)
{
    if (S_ISDIR(status.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    DWORD attributes = 0;
    if (IsReadOnly(status)) attributes |= FILE_ATTRIBUTE_READONLY;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) attributes |= FILE_ATTRIBUTE_DEVICE;
    // FILE_ATTRIBUTE_NORMAL is only valid alone, so it is returned just when no other attribute
    // was set.
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD MissingNameError(const std::string& nativePath)
{
    const auto slash = nativePath.find_last_of('/');
    // Without a slash the parent is the current folder, and with only a leading one it is the
    // root; neither needs looking up, so the file itself is what is missing.
    if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
    struct stat status;
    const std::string folder = nativePath.substr(0, slash);
    // For "/a/b/c.txt" this tests "/a/b". If that is missing, or is a file and not a folder, the
    // path is reported as not found.
    if (stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

// Checks arguments, looks at what the name stands for, opens it, then tests the read-only
// attribute and sharing before it changes any content. From the open onwards every error return
// must go through FailAndClose, or the descriptors leak.
HANDLE OpenFileHandle(const std::string& path, DWORD desiredAccess, DWORD shareMode,
                      DWORD disposition, DWORD flags)
{
    if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
    // The dispositions are consecutive numbers, CREATE_NEW (1) to TRUNCATE_EXISTING (5), so a
    // range test covers them all.
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    const bool deleteOnClose = (flags & FILE_FLAG_DELETE_ON_CLOSE) != 0;
    const FileRights access = RequestedRights(desiredAccess, deleteOnClose);
    const FileRights share = SharedRights(shareMode);
    if (disposition == TRUNCATE_EXISTING && !access.write) {
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }

    struct stat before;
    // stat follows links, so a link to a directory is opened as a directory and a dangling link
    // counts as missing. The structure is filled only when this is true.
    const bool existed = stat(path.c_str(), &before) == 0;
    if (existed && S_ISDIR(before.st_mode)) {
        return OpenDirectory(path, access, share, disposition, flags);
    }
    if (!existed &&
        (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING || IsDeviceName(path))) {
        return Fail(MissingNameError(path), INVALID_HANDLE_VALUE);
    }

    const int openFlags = OpenFlagsOf(access, disposition);
    // The mode matters only if the open creates the file, and the umask may remove more bits. With
    // 0444 the new file is read-only for later opens, while this descriptor keeps the write access
    // it asked for.
    const mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    const int descriptor = open(path.c_str(), openFlags, mode);
    if (descriptor < 0) {
        // Also reached when OPEN_ALWAYS, CREATE_ALWAYS or CREATE_NEW names a missing folder, which
        // MissingNameError turns into ERROR_PATH_NOT_FOUND.
        if (errno == ENOENT) return Fail(MissingNameError(path), INVALID_HANDLE_VALUE);
        if (errno == EEXIST) return Fail(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
        return FailFromErrno(INVALID_HANDLE_VALUE);
    }
    struct stat status;
    // The descriptor is examined afresh, because the name may have come to mean another file since
    // the first stat; the checks and the noted inode must belong to the file really opened.
    if (fstat(descriptor, &status) != 0)
        return FailAndClose(Win32ErrorFromErrno(errno), descriptor, -1);
    const bool created = !existed && (openFlags & O_CREAT) != 0;
    // Root may write anything; the read-only attribute must hold all the same.
    const bool changesFile = access.write || deleteOnClose || disposition == CREATE_ALWAYS;
    // A file created by this call is exempt: creating one with FILE_ATTRIBUTE_READONLY would
    // otherwise be refused because of its own new mode.
    if (!created && IsReadOnly(status) && changesFile) {
        return FailAndClose(ERROR_ACCESS_DENIED, descriptor, -1);
    }

    const ShareDescriptors locks = ChooseShareDescriptor(path, descriptor, openFlags, status);
    if (locks.share >= 0) {
        if (const DWORD error = AcquireShare(locks.share, access, share); error != ERROR_SUCCESS) {
            return FailAndClose(error, descriptor, locks.lock);
        }
    }
    // Truncation waits until sharing has allowed the open.
    if ((disposition == CREATE_ALWAYS && !created) || disposition == TRUNCATE_EXISTING) {
        // A file that CREATE_ALWAYS has just created is empty already and is not truncated.
        if (ftruncate(descriptor, 0) != 0) {
            return FailAndClose(Win32ErrorFromErrno(errno), descriptor, locks.lock);
        }
    }
    // Noted only after the checks and the truncation have passed, since the error returns above
    // close the descriptors without a matching NoteClose.
    NoteOpen(status.st_dev, status.st_ino, deleteOnClose, path);
    const bool reportExisting =
        !created && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    // Set on success too: CREATE_ALWAYS and OPEN_ALWAYS callers read it to learn whether the file
    // was there before.
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return RegisterHandle(std::make_shared<FileObject>(descriptor, locks.lock, access, false,
                                                       status.st_dev, status.st_ino));
}

} // namespace YenoPlatform

using YenoPlatform::Fail;
using YenoPlatform::FailFromErrno;
using YenoPlatform::FileObject;
using YenoPlatform::LookUpHandleAs;

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE)
{
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    // Tested on the name as given, before NativePath translates it. USB names take a separate
    // route that receives neither share mode nor flags.
    if (YenoPlatform::Usb::IsUsbPath(fileName)) {
        return YenoPlatform::OpenUsbPath(fileName, desiredAccess, creationDisposition);
    }
    return YenoPlatform::OpenFileHandle(YenoPlatform::NativePath(fileName), desiredAccess,
                                        shareMode, creationDisposition, flagsAndAttributes);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped)
{
    // Cleared before any check, so that a failure and a wait without input both report zero bytes.
    if (bytesRead != nullptr) *bytesRead = 0;
    if (overlapped != nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    auto object = LookUpHandleAs<FileObject>(file);
    if (!object) return FALSE;
    if (!object->CanRead()) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (bytesToRead > 0 && buffer == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // A result of 0 means that nothing arrived in time, which is a successful read of no bytes; on
    // -1 the last error is already set and must not be replaced.
    if (const int ready = object->AwaitInput(); ready <= 0) return ready == 0 ? TRUE : FALSE;
    ssize_t count;
    do {
        // A signal can interrupt the call before any data moved, so it is repeated. A short read
        // is handed on as it is, and end of file gives TRUE with a count of zero.
        count = read(object->Descriptor(), buffer, bytesToRead);
    } while (count < 0 && errno == EINTR);
    if (count < 0) return FailFromErrno(FALSE);
    if (bytesRead != nullptr) *bytesRead = static_cast<DWORD>(count);
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped)
{
    if (bytesWritten != nullptr) *bytesWritten = 0;
    if (overlapped != nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    auto object = LookUpHandleAs<FileObject>(file);
    if (!object) return FALSE;
    if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (bytesToWrite > 0 && buffer == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const char* data = static_cast<const char*>(buffer);
    DWORD done = 0;
    // The kernel may take less than asked, so the rest is offered again. If 60 of 100 bytes are
    // taken, the next call starts at data + 60 with 40 left.
    while (done < bytesToWrite) {
        const ssize_t count = write(object->Descriptor(), data + done, bytesToWrite - done);
        // An interrupted write took nothing, so done stays and the same range is tried again.
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            if (bytesWritten != nullptr) *bytesWritten = done;
            // A write that takes nothing would be repeated for ever; it
            // fails like any other, with what went before reported.
            return count < 0 ? FailFromErrno(FALSE) : Fail(ERROR_IO_DEVICE, FALSE);
        }
        done += static_cast<DWORD>(count);
    }
    if (bytesWritten != nullptr) *bytesWritten = done;
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, PLARGE_INTEGER newFilePointer,
                      DWORD moveMethod)
{
    auto object = LookUpHandleAs<FileObject>(file);
    if (!object) return FALSE;
    int whence;
    switch (moveMethod) {
    case FILE_BEGIN:
        whence = SEEK_SET;
        break;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_END:
        whence = SEEK_END;
        break;
    default:
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const off_t position = lseek(object->Descriptor(), distanceToMove.QuadPart, whence);
    if (position < 0) {
        // The whence value is known to be valid here, so EINVAL is taken to mean that the move
        // would end before the start of the file.
        return errno == EINVAL ? Fail(ERROR_NEGATIVE_SEEK, FALSE) : FailFromErrno(FALSE);
    }
    if (newFilePointer != nullptr) newFilePointer->QuadPart = position;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE file)
{
    auto object = LookUpHandleAs<FileObject>(file);
    if (!object) return FALSE;
    if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED, FALSE);
    // Moving by zero from the current position only reads that position. With the pointer at 10, a
    // 100-byte file is cut to 10 bytes, while a 4-byte file grows to 10 with zeros.
    const off_t position = lseek(object->Descriptor(), 0, SEEK_CUR);
    if (position < 0 || ftruncate(object->Descriptor(), position) != 0) return FailFromErrno(FALSE);
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize)
{
    auto object = LookUpHandleAs<FileObject>(file);
    if (!object) return FALSE;
    if (fileSize == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    struct stat status;
    if (fstat(object->Descriptor(), &status) != 0) return FailFromErrno(FALSE);
    // The st_size of a directory is a matter of its file system and not a content length, so zero
    // is given.
    fileSize->QuadPart = S_ISDIR(status.st_mode) ? 0 : status.st_size;
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) return INVALID_FILE_SIZE;
    // The 64-bit size is split in two: 0x100000005 gives a high half of 1 and a low half of 5. A
    // caller that passes null gets only the low half.
    if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(size.QuadPart >> 32);
    const DWORD low = static_cast<DWORD>(size.QuadPart);
    // A size whose low half is INVALID_FILE_SIZE is told apart by the last error.
    if (low == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
    return low;
}

namespace {

// Null, zero and all-ones leave a time as it is.
bool LeavesTime(const FILETIME* time)
{
    return time == nullptr || (time->dwLowDateTime == 0 && time->dwHighDateTime == 0) ||
           (time->dwLowDateTime == 0xFFFFFFFFu && time->dwHighDateTime == 0xFFFFFFFFu);
}

} // namespace

BOOL GetFileTime(HANDLE file, LPFILETIME creationTime, LPFILETIME lastAccessTime,
                 LPFILETIME lastWriteTime)
{
    auto object = LookUpHandleAs<FileObject>(file);
    if (!object) return FALSE;
    struct statx status;
    // AT_EMPTY_PATH makes statx describe the descriptor itself. fstat would not do, as it has no
    // birth time.
    if (statx(object->Descriptor(), "", AT_EMPTY_PATH, YenoPlatform::FileTimesMask, &status) != 0) {
        return FailFromErrno(FALSE);
    }
    YenoPlatform::FileTimesOf(status, creationTime, lastAccessTime, lastWriteTime);
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime)
{
    auto object = LookUpHandleAs<FileObject>(file);
    if (!object) return FALSE;
    // futimens has no slot for a creation time, so a request to change it is refused and not
    // silently dropped.
    if (!LeavesTime(creationTime)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
    struct timespec times[2];
    // futimens expects the access time first and the write time second, so this order must match.
    const FILETIME* given[2] = {lastAccessTime, lastWriteTime};
    for (int i = 0; i < 2; ++i) {
        if (LeavesTime(given[i])) {
            times[i].tv_sec = 0;
            // UTIME_OMIT tells the kernel to leave this time alone; tv_sec is then ignored.
            times[i].tv_nsec = UTIME_OMIT;
        } else if (!YenoPlatform::TimespecFromFileTime(*given[i], times[i])) {
            // Both times are converted before futimens runs, so a bad second value leaves the
            // first one unapplied as well.
            return Fail(ERROR_INVALID_PARAMETER, FALSE);
        }
    }
    if (futimens(object->Descriptor(), times) != 0) return FailFromErrno(FALSE);
    return TRUE;
}
