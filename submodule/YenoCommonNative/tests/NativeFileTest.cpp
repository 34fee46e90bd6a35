/*
 * Exercises NativeFile and CurrentDirectoryGuard on real files, a pipe and the process's working
 * directory. The file tests follow one handle through opening, creating, reading, seeking and
 * shared ownership, and compare error texts in full. The guard tests enter a folder in an inner
 * scope and check the directory after the scope ends. Both fixtures work inside a temporary
 * folder, and the guard fixture also makes it the current directory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/CurrentDirectoryGuard.h"
#include "YenoCommonNative/NativeFile.h"
#include "YenoCommonNative/SystemErrorText.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Error.h"
#include "win32/File.h"

using TestSupport::Wide;
using YenoCommonNative::CurrentDirectoryGuard;
using YenoCommonNative::NativeFile;
using YenoCommonNative::YenoRuntimeException;
namespace fs = std::filesystem;

namespace {

// An object built with attributes holds no file until Open or Create succeeds, whereas the default
// constructor makes a temporary file at once.
constexpr std::uint32_t Normal = FILE_ATTRIBUTE_NORMAL;

// Runs `action`, which must throw the file's code-12 error from `function`
// at `line`, with the text of `lastError` first.
template <typename F>
void ExpectWin32Error(F action, const char* function, int line, DWORD lastError)
{
    try {
        action();
        ADD_FAILURE() << "no exception from " << function;
    } catch (const YenoRuntimeException& e) {
        EXPECT_EQ(e.Code(), YenoCommonNative::YENO_ERROR_WIN32);
        EXPECT_EQ(e.Function(), function);
        EXPECT_EQ(e.Line(), line);
        EXPECT_EQ(e.File(), "YenoCommonNative/src/NativeFile");
        // The text is compared whole: the system's words for the error, a blank, the function and
        // the line in brackets, as in YenoCommonNative::NativeFile::Open(89). The line is thus
        // checked twice, as a field and inside the text.
        const std::string expected =
            std::string(YenoCommonNative::SystemErrorText(lastError).Text()) + " " + function +
            "(" + std::to_string(line) + ")";
        EXPECT_EQ(e.what(), expected);
    }
}

class NativeFileTest : public ::testing::Test
{
protected:
    // Builds the path without touching the disk, so it also serves for files that must be missing.
    std::wstring PathOf(const std::string& name) const { return Wide(folder_ / name); }

    TestSupport::TemporaryFolder folder_;
};

TEST_F(NativeFileTest, OpenFailsOnReadOnlyMissingAndUnsharedFiles)
{
    const std::string readOnly = folder_.Write("ro.bin", "r");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    folder_.Write("busy.bin", "b");
    // Keeps busy.bin open during the loop below. Without this holder the open would succeed and
    // there would be no sharing violation.
    NativeFile holder(Normal);
    holder.Open(PathOf("busy.bin"));

    struct Case
    {
        const char* name;
        DWORD lastError;
    };
    const Case cases[] = {
        {"ro.bin", ERROR_ACCESS_DENIED},
        {"busy.bin", ERROR_SHARING_VIOLATION},
        {"missing.bin", ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NativeFile file(Normal);
        ExpectWin32Error([&] { file.Open(PathOf(c.name)); }, "YenoCommonNative::NativeFile::Open",
                         89, c.lastError);
        // The object started without a file, and a failed open must not leave it with an invalid
        // handle that looks like a file.
        EXPECT_TRUE(file.IsNull());
    }
    // A failed open keeps the handle held before.
    const HANDLE before = holder.Handle();
    EXPECT_THROW(holder.Open(PathOf("missing.bin")), YenoRuntimeException);
    EXPECT_EQ(holder.Handle(), before);
    // The 8-bit forms open the same way.
    const std::string plain = folder_.Write("plain.bin", "p");
    NativeFile narrow(Normal);
    narrow.Open(plain.c_str());
    EXPECT_FALSE(narrow.IsNull());
    NativeFile second(Normal);
    // The first object still holds plain.bin, so the std::string form has to be refused. That also
    // shows that both forms reach the same file.
    EXPECT_THROW(second.Open(plain), YenoRuntimeException);
}

TEST_F(NativeFileTest, CreateSizesAndRefusesAnExistingFile)
{
    folder_.Write("old.bin", "keep");
    NativeFile existing(Normal);
    ExpectWin32Error([&] { existing.Create(PathOf("old.bin"), 10); },
                     "YenoCommonNative::NativeFile::Create", 149, ERROR_FILE_EXISTS);
    // The refused Create must not have emptied or resized the file that was there.
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "old.bin"), "keep");

    NativeFile sized(Normal);
    sized.Create(PathOf("sized.bin"), 100);
    EXPECT_EQ(sized.Size(), 100u);
    std::vector<char> buffer(300, 'x');
    // Position 0: the whole file is there to read, and asking for more is fine.
    EXPECT_EQ(sized.Read(buffer.data(), 300), 100u);
    // The buffer was filled with x, so a zero here came from the file: the 100 bytes that Create
    // reserved read as zeros.
    EXPECT_EQ(buffer[0], '\0');
    // At the end of the file a read gives 0 bytes, which differs from the 0xFFFFFFFF of an object
    // without a file.
    EXPECT_EQ(sized.Read(buffer.data(), 300), 0u);

    NativeFile empty(Normal);
    // A size of -1 leaves the new file empty instead of failing.
    empty.Create(std::string(folder_ / "empty.bin"), -1);
    EXPECT_EQ(empty.Size(), 0u);
}

TEST_F(NativeFileTest, ReadWriteSeekAndSetSizeKeepThePosition)
{
    NativeFile file(Normal);
    file.Create(PathOf("data.bin"), -1);
    EXPECT_EQ(file.Write("abcdef", 6), 6u);
    // The second argument is the origin: 0 the start, 1 the current position, 2 the end. Four back
    // from the end of six bytes is position 2.
    EXPECT_TRUE(file.Seek(-4, 2));
    // Cuts the file to abc. Position 2 is still inside it, so the write that follows replaces the
    // c.
    EXPECT_TRUE(file.SetSize(3));
    EXPECT_EQ(file.Size(), 3u);
    // The position stays at 2, so the next write lands there.
    EXPECT_EQ(file.Write("Z", 1), 1u);
    EXPECT_TRUE(file.Seek(0, 0));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abZ");
    EXPECT_FALSE(file.SetSize(-1));
    // The read left the position at 3, so ten back would lie before the start, and the seek is
    // refused.
    EXPECT_FALSE(file.Seek(-10, 1));
    // One step on from the end of the file is allowed, and the refused seek before it has not made
    // the object unusable.
    EXPECT_TRUE(file.Seek(1, 1));
}

TEST_F(NativeFileTest, ObjectWithoutFileAnswersWithoutThrowing)
{
    NativeFile file(Normal);
    char buffer[4];
    EXPECT_TRUE(file.IsNull());
    EXPECT_EQ(file.Handle(), nullptr);
    // Size, Read and Write report failure as 0xFFFFFFFF, so a caller can tell a missing file from
    // an empty one.
    EXPECT_EQ(file.Size(), 0xFFFFFFFFu);
    EXPECT_EQ(file.Read(buffer, 4), 0xFFFFFFFFu);
    EXPECT_EQ(file.Write(buffer, 4), 0xFFFFFFFFu);
    EXPECT_FALSE(file.SetSize(0));
    EXPECT_FALSE(file.Seek(0, 0));
}

TEST_F(NativeFileTest, SizeOfA5GBFileIsTakenModulo2To32)
{
    const std::string path = folder_.Write("big.bin", "");
    ASSERT_EQ(truncate(path.c_str(), 5LL << 30), 0); // sparse
    NativeFile file(Normal);
    file.Open(path);
    // 5 GiB is 4 GiB + 1 GiB. The 32-bit result drops the 4 GiB and leaves 1073741824, so the size
    // of a large file is not to be trusted as a byte count.
    EXPECT_EQ(file.Size(), 1u << 30);
}

// A pipe hands a read only what it holds, as one read of a file of 2 GiB or
// more hands over only part of it: the rest is read on, not dropped.
TEST_F(NativeFileTest, ReadGoesOnUntilTheCountIsThere)
{
    const fs::path path = folder_.Path() / "pipe";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    NativeFile file(Normal);
    // The reading side is opened first, so the O_WRONLY open that follows finds a reader and does
    // not wait for one.
    file.Open(path.string());
    const int writer = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "abc", 3), 3);
    // The rest comes once the first part has been read.
    std::thread rest([writer] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int unread = 3;
        // FIONREAD tells how many bytes are still in the pipe. Zero means that the first read has
        // taken abc, so def can only arrive by a second read. The ten-second limit ends the loop
        // if nothing is ever read.
        while (unread > 0 && std::chrono::steady_clock::now() < limit) {
            ioctl(writer, FIONREAD, &unread);
            std::this_thread::yield();
        }
        (void)!write(writer, "def", 3);
    });
    char buffer[6] = {};
    const std::uint32_t read = file.Read(buffer, 6);
    // The thread still uses the descriptor, so it is joined before the writer is closed.
    rest.join();
    close(writer);
    EXPECT_EQ(read, 6u);
    EXPECT_EQ(std::string(buffer, read), "abcdef");
}

TEST_F(NativeFileTest, TemporaryFileGoesWithItsLastOwner)
{
    // Has to be set before the temporary file is made, so that the file lands in this folder,
    // where entries() can count it.
    TestSupport::ScopedEnvironmentVariable tmpdir("TMPDIR", folder_.Path().string());
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    };
    // Held by pointer so that the first owner can be destroyed in the middle of the test.
    auto original = std::make_unique<NativeFile>();
    ASSERT_FALSE(original->IsNull());
    const auto names = entries();
    ASSERT_EQ(names.size(), 1u);
    // The prefix is the start of the executable's name.
    EXPECT_EQ(names[0].substr(0, 3), "Yen");
    EXPECT_EQ(names[0].substr(names[0].size() - 4), ".TMP");
    EXPECT_EQ(original->Write("tmp", 3), 3u);

    // A copy shares the handle instead of opening the file again, so there are two owners now.
    NativeFile copy = *original;
    EXPECT_EQ(copy.Handle(), original->Handle());
    // The move hands over the share and leaves the original null. Destroying the original then
    // removes nothing, as copy and moved still own the file.
    NativeFile moved = std::move(*original);
    EXPECT_TRUE(original->IsNull());
    original.reset();
    EXPECT_EQ(entries().size(), 1u);
    moved = NativeFile(Normal);
    EXPECT_EQ(entries().size(), 1u);
    // Assigning another object gives up the last share, and this is the moment at which the file
    // disappears from the folder.
    copy = NativeFile(Normal);
    EXPECT_TRUE(entries().empty());
}

TEST_F(NativeFileTest, DeleteInBothForms)
{
    folder_.Write("a.bin", "");
    folder_.Write("b.bin", "");
    EXPECT_TRUE(NativeFile::Delete(PathOf("a.bin")));
    EXPECT_TRUE(NativeFile::Delete(std::string(folder_ / "b.bin")));
    // The file is already gone, and deleting it again answers false without throwing.
    EXPECT_FALSE(NativeFile::Delete(PathOf("a.bin").c_str()));
}

class CurrentDirectoryGuardTest : public ::testing::Test
{
protected:
    static std::wstring Here() { return CurrentDirectoryGuard::GetCurrentDirectory(); }

    TestSupport::TemporaryFolder folder_;
    // The order of these members matters. The folder must exist before it is entered, and start_
    // reads the directory after that. Destruction runs in reverse, so the folder is left before
    // folder_ is destroyed.
    TestSupport::ScopedCurrentDirectory inFolder_{folder_.Path()};
    std::wstring start_ = Wide(fs::current_path().string());
};

TEST_F(CurrentDirectoryGuardTest, LogFolderIsEnteredAndLeft)
{
    fs::create_directory("log");
    {
        CurrentDirectoryGuard guard(CurrentDirectoryGuard::LogFolder);
        EXPECT_EQ(Here(), start_ + L"/log");
    }
    EXPECT_EQ(Here(), start_);
}

TEST_F(CurrentDirectoryGuardTest, MissingFolderLeavesTheDirectoryAndIsRestoredAllTheSame)
{
    {
        // There is no log folder here. The guard neither throws nor moves the process, but it has
        // still noted where to return to.
        CurrentDirectoryGuard guard(CurrentDirectoryGuard::LogFolder);
        EXPECT_EQ(Here(), start_);
        // Something else moves the process; the guard still brings it back.
        fs::create_directory("elsewhere");
        EXPECT_TRUE(CurrentDirectoryGuard::SetCurrentDirectory(L"elsewhere"));
    }
    EXPECT_EQ(Here(), start_);
    EXPECT_FALSE(CurrentDirectoryGuard::SetCurrentDirectory(L"missing"));
}

TEST_F(CurrentDirectoryGuardTest, GivenDirectoryAndSave)
{
    fs::create_directories("a/b");
    {
        CurrentDirectoryGuard guard(L"a");
        EXPECT_EQ(Here(), start_ + L"/a");
        CurrentDirectoryGuard::SetCurrentDirectory(L"b");
        // Save returns the length of the directory it stores: the start plus the four characters
        // of /a/b.
        EXPECT_EQ(guard.Save(), start_.size() + 4);
        // Goes back to the start on purpose. Ending up in /a/b afterwards can then come only from
        // the guard's destructor.
        CurrentDirectoryGuard::SetCurrentDirectory(start_);
    }
    // Save moved the point of return.
    EXPECT_EQ(Here(), start_ + L"/a/b");
    EXPECT_EQ(CurrentDirectoryGuard::BufferLength(), 260);
}

// A directory that does not fit the guard's buffer cannot be saved; the
// guard must then not switch, or the process would stay in "./log".
TEST_F(CurrentDirectoryGuardTest, UnsavableDirectoryIsNotLeft)
{
    // Adds names of 60 characters until the path has at least 300, since common file systems
    // refuse a single name that long.
    fs::path deep = folder_.Path();
    while (deep.string().size() < 300) deep /= std::string(60, 'd');
    fs::create_directories(deep / "log");
    // The log folder exists in this directory, so a guard that stays put does so because it could
    // not save, not because the target is missing.
    TestSupport::ScopedCurrentDirectory inDeep(deep);
    const std::string before = fs::current_path().string();
    {
        CurrentDirectoryGuard guard(CurrentDirectoryGuard::LogFolder);
        EXPECT_EQ(fs::current_path().string(), before);
        CurrentDirectoryGuard other(L"log");
        EXPECT_EQ(fs::current_path().string(), before);
    }
    EXPECT_EQ(fs::current_path().string(), before);
    // Here() gives empty text for a path that does not fit, which is why the checks above ask
    // std::filesystem for the directory.
    EXPECT_EQ(Here(), L"");
}

} // namespace
