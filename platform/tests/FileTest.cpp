/*
 * Drives the Win32-style file calls against real files in a temporary folder and checks results
 * together with last-error codes. Some tests loop over a table of cases; two fork a child, one to
 * hold a file open from another process and one to put a system-call filter on itself. The order
 * of steps matters throughout, because a handle left open without sharing makes the next open of
 * the same file fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <cstddef>
#include <cstdlib>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "win32/Error.h"
#include "win32/File.h"
#include "win32/Synch.h"

using TestSupport::Wide;

namespace {

// GoogleTest builds a new fixture for each test, so each has its own folder_ and may reuse names
// such as "a.bin". Open passes on what CreateFileW returns, and the test has to close it.
class FileTest : public ::testing::Test
{
protected:
    std::wstring PathOf(const std::string& name) const { return Wide(folder_ / name); }

    HANDLE Open(const std::string& name, DWORD access, DWORD share, DWORD disposition,
                DWORD flags = FILE_ATTRIBUTE_NORMAL) const
    {
        return CreateFileW(PathOf(name).c_str(), access, share, nullptr, disposition, flags,
                           nullptr);
    }

    TestSupport::TemporaryFolder folder_;
};

constexpr DWORD ReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

TEST_F(FileTest, CreateWriteReopenAndRead)
{
    HANDLE file = Open("a.bin", ReadWrite, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "hello", 5, &written, nullptr));
    EXPECT_EQ(written, 5u);
    // Starts at 7 so that the 0 below proves that GetFileSize stored the high half.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 5u);
    EXPECT_EQ(high, 0u);
    EXPECT_TRUE(CloseHandle(file));

    // The first handle shared nothing, so this open works only because that handle was closed
    // before.
    file = Open("a.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "hello");
    // At the end a read succeeds with nothing; a write needs write access.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);
    // This handle was opened for reading only, and that alone refuses the write.
    EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CloseHandle(file));
    // A handle that is already closed must be reported as invalid, not closed twice.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileTest, DispositionsAndTheirErrors)
{
    folder_.Write("old.txt", "content");
    // The rows run in order on the same folder. CREATE_ALWAYS empties old.txt, so it has to follow
    // the rows that still expect "content". A null contentAfter means there is no file to read.
    struct Case
    {
        const char* name;
        DWORD disposition;
        bool opens;
        DWORD lastError;
        const char* contentAfter;
    };
    const Case cases[] = {
        {"old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "content"},
        {"old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "content"},
        {"old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "content"},
        {"old.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {"missing.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"missing.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"no/such.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
        {"no/such.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
        {"new.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.disposition));
        // A value that no row expects, so that the ERROR_SUCCESS rows prove that a successful open
        // sets the last error too.
        SetLastError(12345);
        HANDLE file = Open(c.name, ReadWrite, 0, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.lastError);
        // Must come before the next row: the handle shares nothing and would keep that row's open
        // out.
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        if (c.contentAfter != nullptr) {
            EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / c.name), c.contentAfter);
        }
    }
}

TEST_F(FileTest, ShareModesDecideWhetherASecondOpenIsAllowed)
{
    folder_.Write("s.txt", "x");
    // The rule works both ways: each open must share what the other has access to. In the second
    // row the first handle shares everything, yet the second open fails because it does not share
    // the first one's reading. In the sixth it shares reading, but the first handle also writes.
    // The last row shows that DELETE access needs its own sharing flag.
    struct Case
    {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    };
    const Case cases[] = {
        {ReadWrite, 0, GENERIC_READ, ShareAll, false},
        {GENERIC_READ, ShareAll, ReadWrite, 0, false},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, ShareAll, false},
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, ReadWrite, FILE_SHARE_READ, true},
        {ReadWrite, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_WRITE, ShareAll, GENERIC_WRITE, FILE_SHARE_WRITE, true},
        {GENERIC_READ, FILE_SHARE_READ, DELETE, ShareAll, false},
    };
    for (const auto& c : cases) {
        // Prints access and share masks in hexadecimal, so that a failing row can be found from
        // its flags.
        SCOPED_TRACE(testing::Message() << std::hex << c.firstAccess << "/" << c.firstShare << " "
                                        << c.secondAccess << "/" << c.secondShare);
        HANDLE first = Open("s.txt", c.firstAccess, c.firstShare, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = Open("s.txt", c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
        if (second == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        } else {
            CloseHandle(second);
        }
        CloseHandle(first);
        // Once the first is closed, nothing of it is left to keep others out.
        HANDLE again = Open("s.txt", c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_NE(again, INVALID_HANDLE_VALUE);
        CloseHandle(again);
    }
}

TEST_F(FileTest, UnsharedOpenInAnotherProcessKeepsThisOneOut)
{
    folder_.Write("busy.txt", "x");
    // The child answers on ready once it has tried its open, and then holds the file until a byte
    // comes on release. Without the two pipes the checks could run before the open or after the
    // child's exit.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened after the fork, so this process holds no handle to the file and the refusal below
        // has to reach across processes.
        HANDLE file = Open("busy.txt", ReadWrite, 0, OPEN_EXISTING);
        const char state = file != INVALID_HANDLE_VALUE ? 'y' : 'n';
        (void)!write(ready[1], &state, 1);
        char ignored;
        (void)!read(release[0], &ignored, 1);
        // _exit leaves at once, so the child neither runs the rest of the test nor destroys the
        // fixture. The file is not closed first, so its claim must end with the process.
        _exit(0);
    }
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');
    HANDLE file = Open("busy.txt", GENERIC_READ, ShareAll, OPEN_EXISTING);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(DeleteFileW(PathOf("busy.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    ASSERT_EQ(write(release[1], "x", 1), 1);
    int status = 0;
    // Only when the child has exited is its handle certainly gone; opening sooner would race with
    // it.
    waitpid(child, &status, 0);
    file = Open("busy.txt", GENERIC_READ, ShareAll, OPEN_EXISTING);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    for (int descriptor : {ready[0], ready[1], release[0], release[1]}) close(descriptor);
}

// The layer tests the read-only attribute itself, so this holds for root.
TEST_F(FileTest, ReadOnlyFileRefusesWritingAndDeleting)
{
    const std::string path = folder_.Write("ro.txt", "fixed");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(GetFileAttributesW(PathOf("ro.txt").c_str()), FILE_ATTRIBUTE_READONLY);
    // The two dispositions that would empty the file are refused as well, and the read at the end
    // shows that they did so before cutting anything.
    for (DWORD disposition : {OPEN_EXISTING, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
        EXPECT_EQ(Open("ro.txt", ReadWrite, ShareAll, disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    // Asks for reading only; the delete-on-close flag is what gets it refused.
    EXPECT_EQ(Open("ro.txt", GENERIC_READ, ShareAll, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE),
              INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(PathOf("ro.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE file = Open("ro.txt", GENERIC_READ, ShareAll, OPEN_EXISTING);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(path), "fixed");

    // The open that creates a read-only file may still write it.
    file = Open("made.txt", ReadWrite, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "ab", 2, &written, nullptr));
    CloseHandle(file);
    EXPECT_EQ(GetFileAttributesW(PathOf("made.txt").c_str()), FILE_ATTRIBUTE_READONLY);
    // The attribute has to go first, since a read-only file refuses DeleteFileW as shown above.
    EXPECT_TRUE(SetFileAttributesW(PathOf("made.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(PathOf("made.txt").c_str()));
}

TEST_F(FileTest, DeleteOnCloseRemovesTheNameAtTheLastClose)
{
    HANDLE file = Open("t.tmp", ReadWrite, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW,
                       FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The first handle writes, so the reader has to share writing to get in; ShareAll does.
    HANDLE reader = Open("t.tmp", GENERIC_READ, ShareAll, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // Sharing read and delete keeps writers out.
    EXPECT_EQ(Open("t.tmp", GENERIC_WRITE, ShareAll, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    // This handle carried the delete flag, yet the name stays while the reader is open and goes
    // with the reader's close.
    CloseHandle(file);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "t.tmp"));
    CloseHandle(reader);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "t.tmp"));
}

TEST_F(FileTest, PointerEndOfFileAndSizeAbove4GB)
{
    HANDLE file = Open("big.bin", ReadWrite, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER distance;
    // 5 * 2^30 bytes is 2^32 + 2^30, so GetFileSize must split it into a high half of 1 and a low
    // half of 1 << 30.
    distance.QuadPart = 5LL << 30;
    LARGE_INTEGER position;
    ASSERT_TRUE(SetFilePointerEx(file, distance, &position, FILE_BEGIN));
    EXPECT_EQ(position.QuadPart, 5LL << 30);
    ASSERT_TRUE(SetEndOfFile(file)); // sparse
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 5LL << 30);
    DWORD high = 0;
    EXPECT_EQ(GetFileSize(file, &high), 1u << 30);
    EXPECT_EQ(high, 1u);
    // Counted from the end, -1 lands on the last byte. Counted from the beginning, the -10 below
    // would lie before the file and must fail.
    distance.QuadPart = -1;
    ASSERT_TRUE(SetFilePointerEx(file, distance, &position, FILE_END));
    EXPECT_EQ(position.QuadPart, (5LL << 30) - 1);
    distance.QuadPart = -10;
    EXPECT_FALSE(SetFilePointerEx(file, distance, &position, FILE_BEGIN));
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    distance.QuadPart = 3;
    ASSERT_TRUE(SetFilePointerEx(file, distance, nullptr, FILE_BEGIN));
    // The end is set at the current pointer, so this cuts the file from 5 GiB down to 3 bytes.
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 3u);
    CloseHandle(file);
}

TEST_F(FileTest, FileTimesReadBackAsSet)
{
    HANDLE file = Open("t.txt", ReadWrite, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // 2021-03-02 09:05:07.1234567 UTC in ticks since 1601.
    const unsigned long long ticks = 132591495071234567ULL;
    // The first cast keeps the low 32 bits and the shift brings down the high ones, as FILETIME
    // stores the two halves apart.
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    ASSERT_TRUE(SetFileTime(file, nullptr, &time, &time));
    FILETIME access{}, write{};
    ASSERT_TRUE(GetFileTime(file, nullptr, &access, &write));
    EXPECT_EQ(write.dwLowDateTime, time.dwLowDateTime);
    EXPECT_EQ(write.dwHighDateTime, time.dwHighDateTime);
    EXPECT_EQ(access.dwLowDateTime, time.dwLowDateTime);
    // A creation time cannot be set here, and saying so beats pretending.
    EXPECT_FALSE(SetFileTime(file, &time, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    CloseHandle(file);
    struct stat status;
    ASSERT_EQ(stat((folder_ / "t.txt").c_str(), &status), 0);
    // The system's own view of the same moment: seconds since 1970, and the remaining 1234567
    // ticks of 100 ns, which make 123456700 ns.
    EXPECT_EQ(status.st_mtim.tv_sec, 1614675907);
    EXPECT_EQ(status.st_mtim.tv_nsec, 123456700);
}

TEST_F(FileTest, DirectoriesOpenOnlyWithBackupSemantics)
{
    std::filesystem::create_directory(folder_.Path() / "d");
    EXPECT_EQ(Open("d", ReadWrite, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Same access and sharing as above, so only the flag makes the difference.
    HANDLE directory = Open("d", ReadWrite, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS);
    ASSERT_NE(directory, INVALID_HANDLE_VALUE);
    FILETIME write{};
    EXPECT_TRUE(GetFileTime(directory, nullptr, nullptr, &write));
    // The high half counts steps of 2^32 ticks, about seven minutes each, so a present-day time
    // cannot leave it 0.
    EXPECT_NE(write.dwHighDateTime, 0u);
    CloseHandle(directory);
    EXPECT_EQ(GetFileAttributesW(PathOf("d").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(DeleteFileW(PathOf("d").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileTest, DeleteAndMove)
{
    folder_.Write("a.txt", "A");
    folder_.Write("b.txt", "B");
    // A move never replaces an existing target; a.txt must survive this for the next move to
    // succeed.
    EXPECT_FALSE(MoveFileW(PathOf("a.txt").c_str(), PathOf("b.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileW(PathOf("a.txt").c_str(), PathOf("c.txt").c_str()));
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "c.txt"), "A");
    EXPECT_FALSE(MoveFileW(PathOf("a.txt").c_str(), PathOf("d.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    std::filesystem::create_directory(folder_.Path() / "dir");
    EXPECT_TRUE(MoveFileW(PathOf("dir").c_str(), PathOf("moved").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "moved"));

    EXPECT_TRUE(DeleteFileW(PathOf("c.txt").c_str()));
    EXPECT_FALSE(DeleteFileW(PathOf("c.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing folder gives a different error from a missing name in a folder that exists.
    EXPECT_FALSE(DeleteFileW(PathOf("none/c.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// From now on every write(2) of exactly `count` bytes in this thread takes
// nothing and returns 0, as a device that accepts no byte does. False when
// the kernel refuses the filter.
bool WritesOfThisSizeTakeNothing(DWORD count)
{
    // Each jump holds the number of instructions to skip when equal and when not. A call other
    // than write skips three and reaches ALLOW; a write whose third argument, the byte count,
    // differs skips one to the same place. The rest reach ERRNO with 0, which makes the call
    // return 0 without running.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, count, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    // The kernel lets an unprivileged process set a filter only after no_new_privs. A filter
    // cannot be taken off again, so this must run in a process that is about to end.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

TEST_F(FileTest, WriteThatTakesNothingFails)
{
    struct Outcome
    {
        int filtered; // 0 when the filter could not be set
        BOOL ok;
        DWORD written;
        DWORD error;
    };
    // Must differ from the size of Outcome, or the filter would also swallow the child's report on
    // the pipe.
    constexpr DWORD Count = 4099;
    HANDLE file = Open("zero.bin", ReadWrite, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    int result[2];
    ASSERT_EQ(pipe(result), 0);
    // In a process of its own, so that a write repeated for ever can be ended.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // written starts at 7, so the 0 expected later proves that WriteFile set it.
        Outcome outcome{WritesOfThisSizeTakeNothing(Count) ? 1 : 0, FALSE, 7, 0};
        if (outcome.filtered) {
            const std::string data(Count, 'z');
            outcome.ok = WriteFile(file, data.data(), Count, &outcome.written, nullptr);
            // Read straight after WriteFile, before another call can change it.
            outcome.error = GetLastError();
        }
        (void)!write(result[1], &outcome, sizeof outcome);
        _exit(0);
    }
    // Waits up to ten seconds; a child that has not answered by then is killed, so that waitpid
    // cannot block.
    pollfd answer{result[0], POLLIN, 0};
    const bool answered = poll(&answer, 1, 10'000) == 1;
    if (!answered) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome{};
    // Read only after an answer: this process still holds the pipe's write end, so reading an
    // empty pipe would wait for ever.
    const bool read = answered && ::read(result[0], &outcome, sizeof outcome) == sizeof outcome;
    close(result[0]);
    close(result[1]);
    CloseHandle(file);
    // The assertions come after the clean-up because a failing one returns from the test at once.
    ASSERT_TRUE(answered) << "the write never returned";
    ASSERT_TRUE(read);
    if (!outcome.filtered) GTEST_SKIP() << "the kernel refuses system-call filters here";
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.written, 0u);
    EXPECT_EQ(outcome.error, static_cast<DWORD>(ERROR_IO_DEVICE));
}

TEST_F(FileTest, DevicePathsAreNeverCreated)
{
    // The process id makes it unlikely that the name exists. CREATE_ALWAYS would create a missing
    // file in an ordinary folder, so ERROR_FILE_NOT_FOUND shows that device paths are treated
    // differently.
    const std::wstring path = L"/dev/yeno-test-" + std::to_wstring(getpid());
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, NamesUnderAMovedDeviceRootAreNeverCreatedEither)
{
    // The device root that the USB tree opens its printer nodes under.
    const std::string root = folder_ / "devices";
    // The usb folder exists, so a missing parent cannot be what keeps lp7 from being created.
    std::filesystem::create_directories(root + "/usb");
    // The slash at the end checks that the root is recognised however it is written.
    const TestSupport::ScopedEnvironmentVariable devRoot("YENO_DEV_ROOT", root + "/");
    for (const DWORD disposition : {CREATE_ALWAYS, OPEN_ALWAYS, CREATE_NEW}) {
        SCOPED_TRACE(disposition);
        EXPECT_EQ(CreateFileW(Wide(root + "/usb/lp7").c_str(), GENERIC_WRITE, 0, nullptr,
                              disposition, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        EXPECT_FALSE(std::filesystem::exists(root + "/usb/lp7"));
    }
    // A folder whose name only begins like the root's is no device folder.
    std::filesystem::create_directories(folder_ / "devicesx");
    HANDLE beside = Open("devicesx/file", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(beside, INVALID_HANDLE_VALUE);
    CloseHandle(beside);
}

} // namespace
