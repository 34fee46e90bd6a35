#include "WorkingFolderLock.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include <unistd.h>

#include "FolderRefused.h"
#include "YenoCommonNative/SystemErrorText.h"
#include "YenoPlatform/NativePath.h"
#include "win32/Win32.h"

namespace Calibrate {
namespace {

// What the holder wrote into the lock file, or empty.
std::string Holder(const std::wstring& lockFile)
{
    HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    char text[256] = {};
    DWORD read = 0;
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    std::string holder(text, read);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r'))
        holder.pop_back();
    return holder;
}

std::string SystemText(DWORD error)
{
    std::string message = YenoCommonNative::SystemErrorText(error).Text();
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

} // namespace

WorkingFolderLock::WorkingFolderLock(const std::filesystem::path& folder, bool create)
    : folder_(folder), file_(INVALID_HANDLE_VALUE)
{
    const std::wstring lockFile = YenoPlatform::WidePath((folder / FileName).string());
    // Opening does not change the file: a run that finds the folder held
    // leaves its lock file as the holder wrote it.
    file_ = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ != INVALID_HANDLE_VALUE)
        return;
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) {
        const std::string holder = Holder(lockFile);
        throw FolderRefused(folder.string() + " is in use by another run (" +
                            (holder.empty() ? "it has not yet said which" : holder) +
                            "); nothing was changed. Wait until it has ended, or use another "
                            "folder.");
    }
    if (!create && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
        return;
    throw std::runtime_error("can not make the lock file " + (folder / FileName).string() + ": " +
                             SystemText(error));
}

WorkingFolderLock::~WorkingFolderLock()
{
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
}

WorkingFolderLock::WorkingFolderLock(WorkingFolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), file_(std::exchange(other.file_, INVALID_HANDLE_VALUE))
{
}

WorkingFolderLock& WorkingFolderLock::operator=(WorkingFolderLock&& other) noexcept
{
    if (this != &other) {
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
        folder_ = std::move(other.folder_);
        file_ = std::exchange(other.file_, INVALID_HANDLE_VALUE);
    }
    return *this;
}

bool WorkingFolderLock::Holds() const
{
    return file_ != INVALID_HANDLE_VALUE;
}

void WorkingFolderLock::SayWhoHolds()
{
    if (!Holds())
        return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The platform layer has no process ID of its own: the C library's is
    // the one a user finds in the process list.
    char text[128];
    const int length =
        std::snprintf(text, sizeof text, "process %ld, started %04u-%02u-%02u %02u:%02u:%02u\n",
                      static_cast<long>(getpid()), now.wYear, now.wMonth, now.wDay, now.wHour,
                      now.wMinute, now.wSecond);
    LARGE_INTEGER start{};
    DWORD written = 0;
    if (!SetFilePointerEx(file_, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file_) ||
        !WriteFile(file_, text, static_cast<DWORD>(length), &written, nullptr)) {
        throw std::runtime_error("can not write the lock file " + (folder_ / FileName).string() +
                                 ": " + SystemText(GetLastError()));
    }
}

} // namespace Calibrate
