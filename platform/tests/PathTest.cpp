/*
 * Checks the Win32 path, current-directory, temporary-name and module-name calls against paths
 * that use "/" and have a single root. The fixtures point process-wide state, the current
 * directory or TMPDIR, into a temporary folder for the length of one test, and expected strings
 * are built from that folder's path. Many checks pair a returned length with the buffer's
 * contents: on success the length leaves out the terminator, and a buffer that is too small
 * usually yields the size needed with the terminator counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <cstdlib>
#include <unistd.h>

#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "win32/Error.h"
#include "win32/File.h"
#include "win32/Path.h"
#include "win32/System.h"

using TestSupport::Wide;

namespace {

// Runs a test inside its own folder and puts the current directory back.
class InFolder : public ::testing::Test
{
protected:
    TestSupport::TemporaryFolder folder_;
    // Declared after folder_ because its initializer uses that path; destruction runs in reverse,
    // so this scope ends before the folder object goes.
    TestSupport::ScopedCurrentDirectory inFolder_{folder_.Path()};
    // Read back after the change, so expected paths have the spelling the system reports, which
    // can differ from folder_.Path() where a symbolic link is involved.
    std::wstring here_ = Wide(std::filesystem::current_path().string());
};

std::wstring FullPath(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, buffer, nullptr);
    // A result of MAX_PATH or more is a size needed, not a length, so the buffer is used only for
    // 1 to MAX_PATH - 1.
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : L"<failed>";
}

TEST_F(InFolder, FullPathNames)
{
    struct Case
    {
        const wchar_t* input;
        std::wstring expected;
    };
    // A trailing separator in the input survives, but a final ".." leaves none: "/a/b/.." gives
    // "/a". Going up from the root stays at the root.
    const Case cases[] = {
        {L"a/b.txt", here_ + L"/a/b.txt"},
        {L"./a/../b/", here_ + L"/b/"},
        {L".", here_},
        {L"/a/./b/../c", L"/a/c"},
        {L"/a//b/", L"/a/b/"},
        {L"/..", L"/"},
        {L"/", L"/"},
        {L"/a/b/..", L"/a"},
    };
    for (const auto& c : cases) EXPECT_EQ(FullPath(c.input), c.expected) << c.input;

    EXPECT_EQ(GetFullPathNameW(L"", MAX_PATH, nullptr, nullptr), 0u);
    // Too small a buffer: the size needed, terminator included.
    wchar_t small[4];
    EXPECT_EQ(GetFullPathNameW(L"/abcdef", 4, small, nullptr), 8u);
    wchar_t buffer[MAX_PATH];
    wchar_t* filePart = nullptr;
    // The eight characters of "/x/y.txt" are counted without the terminator, unlike the size of 8
    // above, which is seven characters plus one.
    EXPECT_EQ(GetFullPathNameW(L"/x/y.txt", MAX_PATH, buffer, &filePart), 8u);
    EXPECT_STREQ(filePart, L"y.txt");
    // filePart still points at the earlier name here, so the null check shows that the call resets
    // it when the path ends in a separator.
    GetFullPathNameW(L"/x/", MAX_PATH, buffer, &filePart);
    EXPECT_EQ(filePart, nullptr);
}

TEST_F(InFolder, CurrentDirectoryFollowsSetAndRefusesFilesAndMissingFolders)
{
    wchar_t buffer[MAX_PATH];
    ASSERT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), here_.size());
    EXPECT_EQ(buffer, here_);
    EXPECT_EQ(GetCurrentDirectoryW(2, buffer), here_.size() + 1);

    std::filesystem::create_directory("sub");
    EXPECT_TRUE(SetCurrentDirectoryW(L"sub"));
    GetCurrentDirectoryW(MAX_PATH, buffer);
    EXPECT_EQ(buffer, here_ + L"/sub");
    EXPECT_TRUE(SetCurrentDirectoryW(L".."));

    folder_.Write("file.txt", "");
    EXPECT_FALSE(SetCurrentDirectoryW(L"file.txt"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_FALSE(SetCurrentDirectoryW(L"missing"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Neither refused change may have moved the current directory.
    GetCurrentDirectoryW(MAX_PATH, buffer);
    EXPECT_EQ(buffer, here_);
}

class TempFolder : public ::testing::Test
{
protected:
    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedEnvironmentVariable tmpdir_{"TMPDIR", folder_.Path().string()};
};

TEST_F(TempFolder, TempPathAndUniqueNames)
{
    wchar_t folder[MAX_PATH];
    const std::wstring expected = Wide(folder_.Path().string()) + L"/";
    ASSERT_EQ(GetTempPathW(MAX_PATH, folder), expected.size());
    EXPECT_EQ(folder, expected);

    wchar_t first[MAX_PATH];
    wchar_t second[MAX_PATH];
    // The number 0 makes the call pick one and create the file, which is why two equal requests
    // differ. Just three characters of the prefix are used: "QMVX" becomes "QMV".
    const UINT one = GetTempFileNameW(folder, L"QMVX", 0, first);
    const UINT two = GetTempFileNameW(folder, L"QMVX", 0, second);
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);
    EXPECT_STRNE(first, second);
    for (const wchar_t* name : {first, second}) {
        const std::wstring text = name;
        EXPECT_EQ(text.rfind(expected + L"QMV", 0), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - 4), L".TMP");
        EXPECT_TRUE(PathFileExistsW(name));
        EXPECT_FALSE(PathIsDirectoryW(name));
    }

    // A given number only makes the name; the folder needs no separator.
    wchar_t named[MAX_PATH];
    const std::wstring bare = Wide(folder_.Path().string());
    EXPECT_EQ(GetTempFileNameW(bare.c_str(), L"KW", 0x1A2B, named), 0x1A2Bu);
    EXPECT_EQ(std::wstring(named), bare + L"/KW1A2B.TMP");
    EXPECT_FALSE(PathFileExistsW(named));

    EXPECT_EQ(GetTempFileNameW(L"/no/such/folder", L"QMV", 0, named), 0u);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(LogicalDrives, TheOneRoot)
{
    wchar_t buffer[8] = {L'x', L'x', L'x', L'x'};
    // "/" and its NUL make 2; the NUL that ends the list is not counted on success but is in the 3
    // that a short buffer reports.
    EXPECT_EQ(GetLogicalDriveStringsW(8, buffer), 2u);
    EXPECT_EQ(std::wstring(buffer, 3), std::wstring(L"/\0\0", 3));
    EXPECT_EQ(GetLogicalDriveStringsW(2, buffer), 3u);
}

TEST(ModuleFileName, IsTheTestExecutable)
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    ASSERT_GT(length, 0u);
    const std::wstring path(buffer, length);
    EXPECT_EQ(path[0], L'/');
    EXPECT_EQ(std::wstring(PathFindFileNameW(buffer)), L"platform_tests");
    wchar_t small[5];
    // Here a short buffer is filled, not refused: four characters and a terminator fit in 5, and
    // the result is the buffer size itself, so the last error tells truncation apart.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::wstring(small), path.substr(0, 4));
}

TEST(ShellPath, FileNameAndExtension)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* fileName;
        const wchar_t* extension;
    };
    // A dot counts only in the last component and only if no space follows it, so "/a.d/b" and
    // "/a/b.x y" have no extension. A trailing separator stays with the name: "b/".
    const Case cases[] = {
        {L"/a/b.txt", L"b.txt", L".txt"},
        {L"/a/b/", L"b/", L""},
        {L"/a/.txt", L".txt", L".txt"},
        {L"b.tar.gz", L"b.tar.gz", L".gz"},
        {L"/a.d/b", L"b", L""},
        {L"/a/b.x y", L"b.x y", L""},
        {L"/", L"/", L""},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(PathFindFileNameW(c.path), c.fileName) << c.path;
        EXPECT_STREQ(PathFindExtensionW(c.path), c.extension) << c.path;
    }
}

TEST_F(InFolder, ExistsAndIsDirectory)
{
    folder_.Write("f.txt", "");
    std::filesystem::create_directory("d");
    EXPECT_TRUE(PathFileExistsW(L"f.txt"));
    EXPECT_TRUE(PathFileExistsW(L"d"));
    EXPECT_FALSE(PathFileExistsW(L"nothing"));
    EXPECT_FALSE(PathIsDirectoryW(L"f.txt"));
    // The result for a directory is the attribute bit, not 1, so it is compared by value.
    EXPECT_EQ(PathIsDirectoryW(L"d"), static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(PathIsDirectoryW((here_ + L"/d/").c_str()),
              static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(PathIsDirectoryW(L"nothing"));
}

} // namespace
