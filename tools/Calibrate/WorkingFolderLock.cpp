#include "WorkingFolderLock.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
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

// How often a run takes the lock file again when the name it opened was
// removed under it by a run that ended at that moment.
constexpr int TakeAttempts = 5;

// What the holder wrote into the lock file, or empty.
std::string Holder(const std::wstring& lockFile)
{
    HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    char text[256] = {};
    DWORD read = 0;
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    return std::string(text, read);
}

std::string WithoutLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The system's text for `error`, to stand inside a sentence.
std::string SystemReason(DWORD error)
{
    std::string message = WithoutLineEnd(YenoCommonNative::SystemErrorText(error).Text());
    if (!message.empty() && message.back() == '.') message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : message;
}

std::wstring LockFile(const std::filesystem::path& folder)
{
    return YenoPlatform::WidePath((folder / WorkingFolderLock::FileName).string());
}

// The lock file that a signal removes before it ends the process. The
// handler may only read what is there already, so the path is copied into
// a buffer of its own before the pointer to it is set.
char signalledPath[4096];
std::atomic<const char*> armedPath{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

extern "C" void RemoveLockAndEnd(int signal)
{
    const int saved = errno;
    // The platform's file functions are not safe in a signal handler;
    // unlink is.
    if (const char* path = armedPath.load()) unlink(path);
    errno = saved;
    // SA_RESETHAND gave the signal its default action back: raised again,
    // it ends the process as it would have without this handler.
    raise(signal);
}

// The signals that end a run from outside: Ctrl-C, a closed terminal and
// kill. One that the run's parent made it ignore stays ignored, and one
// that the run handles itself replaces this handler while it does.
void HandleEndingSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
            struct sigaction current = {};
            if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
                continue;
            struct sigaction action = {};
            action.sa_handler = RemoveLockAndEnd;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND;
            sigaction(signal, &action, nullptr);
        }
    });
}

bool Arm(const std::string& path)
{
    if (path.size() >= sizeof signalledPath) return false;
    armedPath.store(nullptr);
    std::memcpy(signalledPath, path.c_str(), path.size() + 1);
    armedPath.store(signalledPath);
    HandleEndingSignals();
    return true;
}

void Disarm(const std::string& path)
{
    if (armedPath.load() != nullptr && path == signalledPath) armedPath.store(nullptr);
}

} // namespace

WorkingFolderLock::WorkingFolderLock(const std::filesystem::path& folder, bool create)
    : folder_(folder), file_(INVALID_HANDLE_VALUE)
{
    Open(create);
}

void WorkingFolderLock::Open(bool create)
{
    const std::wstring lockFile = LockFile(folder_);
    // Opening does not change the file: a run that finds the folder held
    // leaves its lock file as the holder wrote it. Sharing the delete right
    // lets the holder remove the name while it still holds the file.
    file_ = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ != INVALID_HANDLE_VALUE) return;
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) {
        const std::string holder = WithoutLineEnd(Holder(lockFile));
        throw FolderRefused(folder_.string() + " is in use by another run (" +
                            (holder.empty() ? "it has not yet said which" : holder) +
                            "); nothing was changed. Wait until it has ended, or use another "
                            "folder.");
    }
    if (!create && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) return;
    const std::string what = std::string(create ? "can not make" : "can not open") +
                             " the lock file " + (folder_ / FileName).string() + ": " +
                             SystemReason(error);
    // The system keeps the run out of the folder: no file of the run's can
    // go there.
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) {
        throw FolderRefused(what +
                            "; nothing was written. The run needs a folder that it can write to.");
    }
    throw std::runtime_error(what);
}

WorkingFolderLock::~WorkingFolderLock()
{
    Release();
}

WorkingFolderLock::WorkingFolderLock(WorkingFolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), file_(std::exchange(other.file_, INVALID_HANDLE_VALUE)),
      said_(std::exchange(other.said_, {})), armed_(std::exchange(other.armed_, false))
{
}

WorkingFolderLock& WorkingFolderLock::operator=(WorkingFolderLock&& other) noexcept
{
    if (this != &other) {
        Release();
        folder_ = std::move(other.folder_);
        file_ = std::exchange(other.file_, INVALID_HANDLE_VALUE);
        said_ = std::exchange(other.said_, {});
        armed_ = std::exchange(other.armed_, false);
    }
    return *this;
}

bool WorkingFolderLock::Holds() const
{
    return file_ != INVALID_HANDLE_VALUE;
}

namespace {

std::string HolderText()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The platform layer has no process ID of its own: the C library's is
    // the one a user finds in the process list.
    char text[128];
    std::snprintf(text, sizeof text, "process %ld, started %04u-%02u-%02u %02u:%02u:%02u\n",
                  static_cast<long>(getpid()), now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return text;
}

} // namespace

bool WorkingFolderLock::WriteHolder(const std::string& text)
{
    LARGE_INTEGER start{};
    DWORD written = 0;
    if (!SetFilePointerEx(file_, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file_) ||
        !WriteFile(file_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        return false;
    }
    said_ = text;
    return true;
}

// Whether the lock file's name still stands for the file this run holds:
// another run that ended removes its name, and an open that came in just
// before holds a file without a name.
bool WorkingFolderLock::NameHolds(const std::string& text) const
{
    return Holder(LockFile(folder_)) == text;
}

void WorkingFolderLock::SayWhoHolds()
{
    for (int attempt = 0; Holds() && attempt < TakeAttempts; ++attempt) {
        const std::string text = HolderText();
        if (!WriteHolder(text)) {
            throw std::runtime_error("can not write the lock file " +
                                     (folder_ / FileName).string() + ": " +
                                     SystemReason(GetLastError()));
        }
        if (NameHolds(text)) {
            armed_ = Arm((folder_ / FileName).string());
            return;
        }
        // The file taken has lost its name: the next holder is whoever
        // takes the name now, perhaps this run.
        CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
        said_.clear();
        Open(true);
    }
    if (Holds())
        throw std::runtime_error("can not keep the lock file " + (folder_ / FileName).string() +
                                 ": its name is removed again and again");
}

void WorkingFolderLock::Release() noexcept
{
    if (!Holds()) return;
    if (armed_) Disarm((folder_ / FileName).string());
    armed_ = false;
    // Removed only while held, and only when the name still stands for the
    // file held: what this run wrote into it is there.
    try {
        if (said_.empty()) WriteHolder(HolderText());
        if (!said_.empty() && NameHolds(said_)) DeleteFileW(LockFile(folder_).c_str());
    } catch (...) {
        // A lock file left behind blocks nobody.
    }
    CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
    said_.clear();
}

} // namespace Calibrate
