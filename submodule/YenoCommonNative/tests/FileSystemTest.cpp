/*
 * Checks File, Directory, DirectoryInfo and Path: times, listings, moves, deletion, and the
 * splitting and joining of path strings. The FileSystemTest fixture gives a test its own temporary
 * folder and a fixed time zone, and results are verified through std::filesystem, stat or the
 * file's content and not just by the return value. The plain Path tests work from tables of
 * strings and need no folder. Paths use forward slashes, and "/" is the one root and logical
 * drive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/DateTime.h"
#include "YenoCommonNative/Directory.h"
#include "YenoCommonNative/DirectoryInfo.h"
#include "YenoCommonNative/File.h"
#include "YenoCommonNative/Path.h"
#include "YenoCommonNative/Win32Native.h"
#include "win32/Synch.h"

using TestSupport::Wide;
using YenoCommonNative::DateTime;
using YenoCommonNative::Directory;
using YenoCommonNative::DirectoryInfo;
using YenoCommonNative::File;
using YenoCommonNative::Path;
namespace fs = std::filesystem;

namespace {

// Turns a DateTime into one string, so a single comparison covers all seven parts and a failure
// prints a readable date. A four-digit year gives 23 characters, well within the buffer, and
// snprintf would cut a longer text.
std::string Text(const DateTime& time)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.Year(),
                  time.Month(), time.Day(), time.Hour(), time.Minute(), time.Second(),
                  time.Millisecond());
    return text;
}

// The date that the time getters return when they cannot read a time; it formats as the first
// instant of 1601.
constexpr const char* Zero = "1601-01-01 00:00:00.000";

// Takes the list by value and leaves the caller's order alone. Tests use it because directory
// entries come in no fixed order. The order is by character code: '.' before capitals, capitals
// before small letters.
std::vector<std::wstring> Sorted(std::vector<std::wstring> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Sets a file's last write time to a UTC second since 1970.
void SetWriteTime(const std::string& path, time_t seconds)
{
    // The first entry is the access time and the second the write time; both get the same second.
    // The zero nanoseconds explain the ".000" in expected texts.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Tests in a folder of their own, with the time zone fixed nine hours
// east of UTC.
class FileSystemTest : public ::testing::Test
{
protected:
    std::wstring PathOf(const std::string& name) const { return Wide(folder_ / name); }
    std::wstring Root() const { return Wide(folder_.Path().string()); }

    TestSupport::TemporaryFolder folder_;
    // POSIX zones count the offset from local time to UTC, so "JST-9" lies east: 09:05:07 UTC
    // reads as 18:05:07.
    TestSupport::ScopedEnvironmentVariable zone_{"TZ", "JST-9"};
};

TEST_F(FileSystemTest, FileTimesAreLocalOrTheZeroDate)
{
    const std::string file = folder_.Write("f.txt", "f");
    SetWriteTime(file, 1614675907); // 2021-03-02 09:05:07 UTC
    EXPECT_EQ(Text(File::GetLastWriteTime(Wide(file))), "2021-03-02 18:05:07.000");

    const std::string readOnly = folder_.Write("ro.txt", "r");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    fs::create_directory(folder_.Path() / "dir");
    // The open asks for write access, which a read-only file refuses.
    for (const char* name : {"missing.txt", "dir", "ro.txt"}) {
        EXPECT_EQ(Text(File::GetLastWriteTime(PathOf(name))), Zero) << name;
        EXPECT_EQ(Text(File::GetCreationTime(PathOf(name))), Zero) << name;
        EXPECT_EQ(Text(File::GetLastAccessTime(PathOf(name))), Zero) << name;
    }
    // A folder cannot be opened this way. A handle that was really opened must be closed by the
    // caller, as below.
    EXPECT_EQ(File::Open(PathOf("dir")), INVALID_HANDLE_VALUE);
    HANDLE handle = File::Open(Wide(file));
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    CloseHandle(handle);
}

TEST_F(FileSystemTest, DirectoryTimesRoundTripInLocalTime)
{
    fs::create_directory(folder_.Path() / "d");
    const DateTime local(2021, 3, 2, 18, 5, 7);
    EXPECT_TRUE(Directory::SetLastWriteTime(PathOf("d"), local));
    EXPECT_TRUE(Directory::SetLastAccessTime(PathOf("d"), local));
    // Reads the stored second directly. A setter and getter that both skipped the conversion would
    // agree with each other, but would not store 1614675907, which is 18:05:07 minus nine hours.
    struct stat status;
    ASSERT_EQ(stat((folder_ / "d").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1614675907);
    EXPECT_EQ(Text(Directory::GetLastWriteTime(PathOf("d"))), "2021-03-02 18:05:07.000");
    EXPECT_EQ(Text(DirectoryInfo(PathOf("d")).LastAccessTime()), "2021-03-02 18:05:07.000");
    // Linux keeps no creation time that could be set.
    EXPECT_FALSE(Directory::SetCreationTime(PathOf("d"), local));
    // The Directory functions refuse a plain file: setting a time returns false and reading one
    // gives the zero date.
    folder_.Write("file", "");
    EXPECT_FALSE(Directory::SetLastWriteTime(PathOf("file"), local));
    EXPECT_EQ(Text(Directory::GetLastWriteTime(PathOf("file"))), Zero);
    EXPECT_EQ(Text(DirectoryInfo(PathOf("missing")).CreationTime()), Zero);
}

TEST_F(FileSystemTest, FileDelete)
{
    folder_.Write("f.txt", "");
    fs::create_directory(folder_.Path() / "d");
    // For a folder File::Delete returns true and yet leaves it in place, so true does not prove
    // that something was removed. A path that does not exist gives false.
    EXPECT_TRUE(File::Delete(PathOf("d")));
    EXPECT_TRUE(fs::is_directory(folder_.Path() / "d"));
    EXPECT_TRUE(File::Delete(PathOf("f.txt")));
    EXPECT_FALSE(fs::exists(folder_.Path() / "f.txt"));
    EXPECT_FALSE(File::Delete(PathOf("f.txt")));
    EXPECT_TRUE(File::Exists(PathOf("d")) == false && Directory::Exists(PathOf("d")));
}

TEST_F(FileSystemTest, ListingsFilterByKindAndLeadingDot)
{
    // Write creates the parent folders on the way, so sub, y.prn and .git become folders here. The
    // folder y.prn matches the file pattern by name and is there to be filtered out by kind.
    for (const char* name : {"d/x.prn", "d/UPPER.PRN", "d/.hidden.prn", "d/other.txt",
                             "d/sub/inner.prn", "d/y.prn/inner.txt", "d/.git/config"}) {
        folder_.Write(name, "");
    }
    const std::wstring d = PathOf("d");
    // Matching ignores case, so UPPER.PRN is found, and files with a leading dot are included. The
    // folder y.prn is left out, and sub/inner.prn is absent because the search does not descend.
    EXPECT_EQ(Sorted(Directory::GetFiles(d, L"*.prn")),
              (std::vector<std::wstring>{d + L"/.hidden.prn", d + L"/UPPER.PRN", d + L"/x.prn"}));
    // Folders come back with a trailing slash, and .git is skipped for its leading dot.
    EXPECT_EQ(Sorted(Directory::GetDirectories(d, L"*")),
              (std::vector<std::wstring>{d + L"/sub/", d + L"/y.prn/"}));
    // Entries mix files and folders, add no trailing slash and skip names with a leading dot, even
    // .hidden.prn, which GetFiles returns. The slash at the end of the given folder is not
    // doubled.
    EXPECT_EQ(Sorted(Directory::GetFileSystemEntries(d + L"/", L"*")),
              (std::vector<std::wstring>{d + L"/UPPER.PRN", d + L"/other.txt", d + L"/sub",
                                         d + L"/x.prn", d + L"/y.prn"}));
    // A folder that does not exist and a pattern without a match give the same empty list.
    EXPECT_TRUE(Directory::GetFiles(PathOf("missing"), L"*.prn").empty());
    EXPECT_TRUE(Directory::GetFiles(d, L"*.none").empty());
}

TEST_F(FileSystemTest, DirectoryMove)
{
    fs::create_directories(folder_.Path() / "a/inside");
    // Moving a folder onto itself succeeds and changes nothing. Under the rule for an existing
    // destination it would otherwise have to go inside itself.
    EXPECT_TRUE(Directory::Move(PathOf("a"), PathOf("a")));
    EXPECT_TRUE(fs::is_directory(folder_.Path() / "a/inside"));

    // No b: a becomes b beside it.
    EXPECT_TRUE(Directory::Move(PathOf("a"), PathOf("b")));
    EXPECT_FALSE(fs::exists(folder_.Path() / "a"));
    EXPECT_TRUE(fs::is_directory(folder_.Path() / "b/inside"));

    // An existing c: b goes into it.
    fs::create_directory(folder_.Path() / "c");
    EXPECT_TRUE(Directory::Move(PathOf("b"), PathOf("c")));
    EXPECT_TRUE(fs::is_directory(folder_.Path() / "c/b/inside"));

    // A plain file is accepted neither as destination nor as source, and a source that does not
    // exist fails too.
    folder_.Write("file", "");
    EXPECT_FALSE(Directory::Move(PathOf("c"), PathOf("file")));
    EXPECT_FALSE(Directory::Move(PathOf("file"), PathOf("e")));
    EXPECT_FALSE(Directory::Move(PathOf("missing"), PathOf("e")));
}

TEST_F(FileSystemTest, FileMove)
{
    folder_.Write("x.txt", "x");
    folder_.Write("taken.txt", "t");
    fs::create_directory(folder_.Path() / "dir");
    // With a folder as destination the file keeps its name, and the result is the full new path,
    // dir/x.txt, not the folder that was passed.
    EXPECT_EQ(File::Move(PathOf("x.txt"), PathOf("dir")), PathOf("dir/x.txt"));
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "dir/x.txt"), "x");
    // Refused moves give the destination back as it was given.
    {
        // Makes the folder current so that the relative name taken.txt refers to the existing
        // file. The result must stay relative, exactly as passed.
        TestSupport::ScopedCurrentDirectory here(folder_.Path());
        EXPECT_EQ(File::Move(PathOf("dir/x.txt"), L"taken.txt"), L"taken.txt");
    }
    EXPECT_EQ(File::Move(PathOf("dir/x.txt"), PathOf("taken.txt")), PathOf("taken.txt"));
    EXPECT_TRUE(fs::exists(folder_.Path() / "dir/x.txt"));
    // A source that does not exist, or that is a folder, also gives the destination back. The
    // returned path alone therefore does not tell a caller that the file was moved.
    EXPECT_EQ(File::Move(PathOf("gone.txt"), PathOf("new.txt")), PathOf("new.txt"));
    EXPECT_EQ(File::Move(PathOf("dir"), PathOf("new")), PathOf("new"));
    // A plain rename, and a failure that gives the source back.
    EXPECT_EQ(File::Move(PathOf("dir/x.txt"), PathOf("y.txt")), PathOf("y.txt"));
    // Here the rename itself fails, because the folder no/such does not exist, and the result
    // names the place where the file still is.
    EXPECT_EQ(File::Move(PathOf("y.txt"), PathOf("no/such/z.txt")), PathOf("y.txt"));
}

TEST_F(FileSystemTest, CreateDirectoryExistsAndDelete)
{
    EXPECT_TRUE(Directory::CreateDirectory(PathOf("p/q/r")));
    EXPECT_TRUE(Directory::Exists(PathOf("p/q/r")));
    // A folder that already exists counts as success, so callers need not test for it first.
    EXPECT_TRUE(Directory::CreateDirectory(PathOf("p/q/r")));
    EXPECT_TRUE(Directory::CreateDirectory(folder_ / "s"));
    EXPECT_TRUE(Directory::Exists(folder_ / "s"));
    folder_.Write("f", "");
    // A plain file blocks the path, both at the name itself and as a parent of a new folder.
    EXPECT_FALSE(Directory::CreateDirectory(PathOf("f")));
    EXPECT_FALSE(Directory::CreateDirectory(PathOf("f/g")));

    folder_.Write("p/q/r/file.txt", "");
    // Deletes the whole tree, including the file written into its deepest folder. Given a plain
    // file, as in the next call, Directory::Delete leaves it alone.
    Directory::Delete(PathOf("p"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "p"));
    Directory::Delete(PathOf("f"));
    EXPECT_TRUE(fs::exists(folder_.Path() / "f"));
    DirectoryInfo info(PathOf("s"));
    EXPECT_TRUE(info.Exists());
    // Exists() must answer from the disk at each call; a result remembered from construction would
    // still be true afterwards.
    info.Delete();
    EXPECT_FALSE(info.Exists());
}

// A file held open as File::Open holds it, sharing reading and writing but
// not deleting, keeps its folder from being deleted or moved, as on Windows.
TEST_F(FileSystemTest, AFileHeldOpenKeepsItsFolderInPlace)
{
    folder_.Write("tree/sub/held.txt", "h");
    folder_.Write("tree/other.txt", "o");
    HANDLE held = File::Open(PathOf("tree/sub/held.txt"));
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The open file lies two levels down, so the refusal must come from looking through the whole
    // tree and not just at the folder named.
    EXPECT_FALSE(Directory::Move(PathOf("tree"), PathOf("moved")));
    EXPECT_FALSE(YenoCommonNative::Win32Native::Delete(PathOf("tree")));
    EXPECT_FALSE(YenoCommonNative::Win32Native::Delete(PathOf("tree/sub/held.txt")));
    Directory::Delete(PathOf("tree"));
    DirectoryInfo(PathOf("tree")).Delete();
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "tree/sub/held.txt"), "h");
    // This file is not held open. It must survive as well: a refused delete may not remove part of
    // the tree before it meets the held file.
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "tree/other.txt"), "o");
    EXPECT_FALSE(fs::exists(folder_.Path() / "moved"));

    // Once the handle is closed the same move succeeds, which shows that nothing but the handle
    // stood in the way.
    CloseHandle(held);
    EXPECT_TRUE(Directory::Move(PathOf("tree"), PathOf("moved")));
    Directory::Delete(PathOf("moved"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "moved"));
}

TEST_F(FileSystemTest, CurrentDirectoryAndRelativePaths)
{
    fs::create_directories(folder_.Path() / "w/x");
    folder_.Write("w/x/y.txt", "");
    folder_.Write("w/z.txt", "");
    // A local of the test, so it is destroyed before the fixture's folder_.
    TestSupport::ScopedCurrentDirectory inW(folder_.Path() / "w");
    const std::wstring w = Directory::GetCurrentDirectory();
    EXPECT_EQ(w, PathOf("w"));
    EXPECT_EQ(Path::GetFullPath(L"x/y.txt"), w + L"/x/y.txt");
    // GetFullPath returns an absolute path unchanged, with its ".." still inside. Qualify also
    // resolves such steps: x/../z.txt becomes z.txt in the current folder.
    EXPECT_EQ(Path::GetFullPath(L"/a/../b"), L"/a/../b");
    EXPECT_EQ(Path::Qualify(L"x/../z.txt"), w + L"/z.txt");
    EXPECT_EQ(Path::Qualify(std::string("x")), w + L"/x");

    // A relative result is written from ".", so x/y.txt gives "./x" and a bare name gives ".". The
    // path is cut at its last slash, which leaves nothing of "/a", but a path that already ends in
    // a slash comes back whole.
    EXPECT_EQ(Path::GetParentPath(L"x/y.txt"), L"./x");
    EXPECT_EQ(Path::GetParentPath(L"z.txt"), L".");
    EXPECT_EQ(Path::GetParentPath(L"/a/b/c.txt"), L"/a/b");
    EXPECT_EQ(Path::GetParentPath(L"/a/b/"), L"/a/b/");
    EXPECT_EQ(Path::GetParentPath(L"/a"), L"");

    // Found paths keep the folder part of the pattern as given, relative or absolute. Case is
    // ignored, and "*" returns z.txt but not the folder x.
    EXPECT_EQ(Sorted(Path::FindFiles(L"x/*.TXT")), std::vector<std::wstring>{L"x/y.txt"});
    EXPECT_EQ(Sorted(Path::FindFiles(std::string("*"))), std::vector<std::wstring>{L"z.txt"});
    EXPECT_EQ(Path::FindFiles(w + L"/*.txt"), std::vector<std::wstring>{w + L"/z.txt"});
    EXPECT_TRUE(Path::FindFiles(L"x/*.none").empty());

    EXPECT_TRUE(Directory::SetCurrentDirectory(L"x"));
    EXPECT_EQ(Directory::GetCurrentDirectory(), w + L"/x");
    // Needs the successful change to x just above: the name is looked up from there, and no such
    // folder exists.
    EXPECT_FALSE(Directory::SetCurrentDirectory(L"missing"));
}

TEST(Path, NameParts)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* directory;
        const wchar_t* fileName;
        const wchar_t* extension;
        const wchar_t* withoutExtension;
    };
    // Only the last dot starts the extension: b.tar.gz splits into "b.tar" and ".gz", and .txt is
    // all extension with an empty stem. A trailing slash stays with the name, so "/a/" yields "a/"
    // but still has directory "/a". The root is its own directory and its own file name.
    const Case cases[] = {
        {L"/a/b.txt", L"/a", L"b.txt", L".txt", L"b"},
        {L"/a/", L"/a", L"a/", L"", L"a/"},
        {L"/a/b", L"/a", L"b", L"", L"b"},
        {L"b.txt", L"", L"b.txt", L".txt", L"b"},
        {L"/a/.txt", L"/a", L".txt", L".txt", L""},
        {L"/a.d/b.tar.gz", L"/a.d", L"b.tar.gz", L".gz", L"b.tar"},
        {L"/b", L"/", L"b", L"", L"b"},
        {L"/", L"/", L"/", L"", L"/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path);
        EXPECT_EQ(Path::GetDirectoryName(std::wstring(c.path)), c.directory);
        EXPECT_EQ(Path::GetFileName(std::wstring(c.path)), c.fileName);
        EXPECT_EQ(Path::GetExtension(std::wstring(c.path)), c.extension);
        EXPECT_EQ(Path::GetFileNameWithoutExtension(std::wstring(c.path)), c.withoutExtension);
    }
    EXPECT_EQ(Path::GetDirectoryName(std::string("/a/b.txt")), L"/a");
    EXPECT_EQ(Path::GetFileName(std::string("/a/b.txt")), L"b.txt");
    EXPECT_EQ(Path::GetExtension(std::string("/a/b.txt")), L".txt");
    EXPECT_EQ(Path::GetFileNameWithoutExtension(std::string("/a/b.txt")), L"b");
    // A path too long for the work buffer gives the empty result.
    const std::wstring tooLong = L"/" + std::wstring(300, L'a') + L"/b.txt";
    EXPECT_EQ(Path::GetDirectoryName(tooLong), L"");
    EXPECT_EQ(Path::GetFileName(tooLong), L"");
    EXPECT_EQ(Path::ChangeExtension(tooLong, L".csv"), L"");
}

TEST(Path, ExtensionsAndCombine)
{
    // An existing extension is replaced, and a path without one gets the new one appended.
    EXPECT_EQ(Path::ChangeExtension(std::wstring(L"/a/b.txt"), L".csv"), L"/a/b.csv");
    EXPECT_EQ(Path::ChangeExtension(std::wstring(L"/a/b"), L".csv"), L"/a/b.csv");
    EXPECT_EQ(Path::ChangeExtension(std::string("a.txt"), std::string(".ini")), L"a.ini");
    // The new extension must bring its own dot; without it the result is empty, not "a.csv" or
    // "acsv".
    EXPECT_EQ(Path::ReplaceExtension(L"a.txt", L"csv"), L"");
    EXPECT_EQ(Path::ReplaceExtension(L"a.txt", L".csv"), L"a.csv");
    EXPECT_EQ(Path::ReplaceExtension(L"/d/a", L".csv"), L"/d/a.csv");

    struct Case
    {
        const wchar_t* directory;
        const wchar_t* name;
        const wchar_t* combined;
    };
    // The directory must end in a slash, the name must not, and neither may be empty; otherwise
    // the result is empty. Steps upwards are resolved, so "/a/" with "../c" gives "/c", and an
    // absolute name replaces the directory altogether.
    const Case cases[] = {
        {L"/a/", L"b", L"/a/b"}, {L"/a", L"b", L""},       {L"/a/", L"b/", L""},   {L"", L"b", L""},
        {L"/a/", L"", L""},      {L"/a/", L"../c", L"/c"}, {L"/a/", L"/x", L"/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Path::Combine(c.directory, c.name), c.combined) << c.directory << " " << c.name;
    }
}

TEST(Path, RootsParentsAndDirectoryInfo)
{
    EXPECT_EQ(Path::GetPathRoot(L"/a/b"), L"/");
    EXPECT_EQ(Directory::GetDirectoryRoot(L"relative"), L"/");
    EXPECT_EQ(Directory::GetLogicalDrives(), std::vector<std::wstring>{L"/"});
    struct Case
    {
        const wchar_t* path;
        const wchar_t* parent;
    };
    // A trailing slash on the input makes no difference, while the parent always carries one here.
    // The root is its own parent, so a loop that climbs upwards must stop when the path no longer
    // changes.
    const Case cases[] = {
        {L"/a/b", L"/a/"},
        {L"/a/b/", L"/a/"},
        {L"/a", L"/"},
        {L"/", L"/"},
    };
    for (const auto& c : cases) EXPECT_EQ(Directory::GetParent(c.path).FullName(), c.parent);
    // An empty path stays empty and does not turn into the root or the current folder.
    EXPECT_EQ(Directory::GetParent(L"").FullName(), L"");

    DirectoryInfo info(L"/a");
    // The full name gains a trailing slash, which Name() leaves off again.
    EXPECT_EQ(info.FullName(), L"/a/");
    EXPECT_EQ(info.Name(), L"a");
    EXPECT_EQ(info.Extension(), L"");
    // SetPath reuses the same object, so name and extension must follow the new path. The "." step
    // is dropped, and this full name has no trailing slash.
    info.SetPath(L"/x/./y.ext");
    EXPECT_EQ(info.FullName(), L"/x/y.ext");
    EXPECT_EQ(info.Extension(), L".ext");
    EXPECT_EQ(info.Name(), L"y.ext");
    EXPECT_EQ(DirectoryInfo(L"").FullName(), L"");
    EXPECT_TRUE(Path::Exists(std::string("/")));
    EXPECT_TRUE(Path::IsDirectory(L"/"));
    EXPECT_FALSE(Path::IsDirectory(std::string("/nonexistent-yeno")));
}

} // namespace
