#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/Environment.h"
#include "YenoCommonNative/Win32Native.h"
#include "win32/Path.h"

using TestSupport::Wide;
using YenoCommonNative::Environment;
using YenoCommonNative::Win32Native;
namespace fs = std::filesystem;

namespace {

TEST(Win32Native, IsNumber)
{
    struct Case
    {
        const char* text;
        bool number;
    };
    const Case cases[] = {
        {"", true},    {"0123", true}, {"12a", false},
        {"-1", false}, {" 1", false},  {"\x82\x4F", false}, // a double-byte character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Win32Native::IsNumber(c.text), c.number) << c.text;
        const std::wstring wide = Wide(c.text);
        if (std::string(c.text).find('\x82') == std::string::npos) {
            EXPECT_EQ(Win32Native::IsNumber(wide.c_str()), c.number) << c.text;
        }
    }
    EXPECT_TRUE(Win32Native::IsNumber("12a", 2));
    EXPECT_TRUE(Win32Native::IsNumber(L"12a", 2));
    EXPECT_FALSE(Win32Native::IsNumber(L"12a", 3));
    EXPECT_TRUE(Win32Native::IsNumber("abc", 0));
    EXPECT_TRUE(Win32Native::IsNumber(L"abc", -1));
    EXPECT_FALSE(Win32Native::IsNumber(L"\uFF11")); // a full-width digit
}

class InTemporaryFolder : public ::testing::Test
{
protected:
    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedEnvironmentVariable tmpdir_{"TMPDIR", folder_.Path().string()};

    // Two names from `make`: different, in the folder, "QMV...TMP".
    std::vector<std::wstring> TwoNames(std::wstring (*make)()) const
    {
        const std::vector<std::wstring> names = {make(), make()};
        EXPECT_NE(names[0], names[1]);
        const std::wstring prefix = Wide(folder_.Path().string()) + L"/QMV";
        for (const auto& name : names) {
            EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
            EXPECT_EQ(name.substr(name.size() - 4), L".TMP");
        }
        return names;
    }
};

TEST_F(InTemporaryFolder, TemporaryFileNamesAreNewFiles)
{
    for (const auto& name : TwoNames(Win32Native::TemporaryFileName)) {
        EXPECT_TRUE(PathFileExistsW(name.c_str()));
        EXPECT_FALSE(PathIsDirectoryW(name.c_str()));
    }
}

TEST_F(InTemporaryFolder, TemporaryDirectoryIsANewFolderAndNoFile)
{
    for (const auto& name : TwoNames(Win32Native::TemporaryDirectory)) {
        EXPECT_TRUE(PathIsDirectoryW(name.c_str()));
        EXPECT_TRUE(fs::is_empty(std::string(name.begin(), name.end())));
    }
}

TEST(Win32Native, TemporaryNamesAreEmptyWithoutATemporaryFolder)
{
    TestSupport::ScopedEnvironmentVariable tmpdir("TMPDIR", "/nonexistent/yeno-test");
    EXPECT_EQ(Win32Native::TemporaryFileName(), L"");
    EXPECT_EQ(Win32Native::TemporaryDirectory(), L"");
}

TEST_F(InTemporaryFolder, DeleteRemovesFilesAndFoldersInBothForms)
{
    folder_.Write("tree/a/b.txt", "b");
    folder_.Write("file.txt", "f");
    EXPECT_TRUE(Win32Native::Delete(Wide(folder_ / "tree")));
    EXPECT_TRUE(Win32Native::Delete(folder_ / "file.txt"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "tree"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "file.txt"));
    EXPECT_FALSE(Win32Native::Delete(folder_ / "file.txt"));
}

TEST(Win32Native, UserNameAndProcessQueries)
{
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Win32Native::UserName(), Wide(entry->pw_name));
    EXPECT_EQ(Win32Native::IsWow64(), false);
    EXPECT_TRUE(Win32Native::EmptyWorkingSet());
}

TEST(Environment, VersionTestsAnswerAsWindows7)
{
    EXPECT_TRUE(Environment::IsWindowsXPOrLater());
    EXPECT_TRUE(Environment::IsWindowsVistaOrLater());
    EXPECT_TRUE(Environment::IsWindows7OrLater());
}

TEST(Environment, ExecutablePathAndCommandLine)
{
    const std::wstring path = Environment::GetExecutablePath();
    EXPECT_EQ(path[0], L'/');
    EXPECT_STREQ(PathFindFileNameW(path.c_str()), L"YenoCommonNative_tests");
    const auto arguments = Environment::GetCommandLineArgs();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments[0].find(L"YenoCommonNative_tests"), std::wstring::npos);
}

TEST(Environment, VariableListDropsEmptyPieces)
{
    using List = std::vector<std::wstring>;
    struct Case
    {
        std::optional<std::string> value;
        List expected;
    };
    const Case cases[] = {
        {"/a;;/b;", {L"/a", L"/b"}},
        {";/x", {L"/x"}},
        {" a ; b", {L" a ", L" b"}},
        {"", {}},
        {std::nullopt, {}},
        {std::string(2000, 'p') + ";q", {std::wstring(2000, L'p'), L"q"}},
    };
    for (const auto& c : cases) {
        TestSupport::ScopedEnvironmentVariable variable("YENO_TEST_LIST", c.value);
        EXPECT_EQ(Environment::GetEnvironmentVariableList(L"YENO_TEST_LIST"), c.expected);
        EXPECT_EQ(Environment::GetEnvironmentVariableList(std::string("YENO_TEST_LIST")),
                  c.expected);
    }
}

} // namespace
