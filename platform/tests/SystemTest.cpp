#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "win32/Error.h"
#include "win32/System.h"

namespace {

TEST(UserName, IsTheEffectiveUsersName)
{
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    const std::wstring expected = TestSupport::Wide(entry->pw_name);
    wchar_t buffer[257] = {};
    DWORD size = 256;
    ASSERT_TRUE(GetUserNameW(buffer, &size));
    EXPECT_EQ(std::wstring(buffer), expected);
    EXPECT_EQ(size, expected.size() + 1);
    size = 1;
    EXPECT_FALSE(GetUserNameW(buffer, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, expected.size() + 1);
}

TEST(EnvironmentVariable, LengthsValueAndMissing)
{
    std::optional<TestSupport::ScopedEnvironmentVariable> variable;
    variable.emplace("YENO_TEST_VARIABLE", "/a;;/b;");
    EXPECT_EQ(GetEnvironmentVariableW(L"YENO_TEST_VARIABLE", nullptr, 0), 8u);
    wchar_t buffer[8];
    EXPECT_EQ(GetEnvironmentVariableW(L"YENO_TEST_VARIABLE", buffer, 8), 7u);
    EXPECT_EQ(std::wstring(buffer), L"/a;;/b;");
    EXPECT_EQ(GetEnvironmentVariableW(L"YENO_TEST_VARIABLE", buffer, 7), 8u);
    variable.reset();
    EXPECT_EQ(GetEnvironmentVariableW(L"YENO_TEST_VARIABLE", buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
}

TEST(Version, AnswersAsWindows7ServicePack1)
{
    struct Case
    {
        DWORD major, minor;
        BYTE condition;
        bool met;
    };
    const Case cases[] = {
        {5, 1, VER_GREATER_EQUAL, true},   {6, 0, VER_GREATER_EQUAL, true},
        {6, 1, VER_GREATER_EQUAL, true},   {6, 2, VER_GREATER_EQUAL, false},
        {10, 0, VER_GREATER_EQUAL, false}, {5, 9, VER_GREATER_EQUAL, true},
        {6, 1, VER_EQUAL, true},           {6, 0, VER_LESS_EQUAL, false},
    };
    for (const auto& c : cases) {
        OSVERSIONINFOEXW info = {};
        info.dwOSVersionInfoSize = sizeof info;
        info.dwMajorVersion = c.major;
        info.dwMinorVersion = c.minor;
        DWORDLONG mask = VerSetConditionMask(0, VER_MAJORVERSION, c.condition);
        mask = VerSetConditionMask(mask, VER_MINORVERSION, c.condition);
        EXPECT_EQ(VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, mask) != FALSE,
                  c.met)
            << c.major << "." << c.minor;
        if (!c.met) {
            EXPECT_EQ(GetLastError(), ERROR_OLD_WIN_VERSION);
        }
    }
    OSVERSIONINFOEXW info = {};
    info.wServicePackMajor = 2;
    EXPECT_FALSE(
        VerifyVersionInfoW(&info, VER_SERVICEPACKMAJOR,
                           VerSetConditionMask(0, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL)));
}

TEST(Process, NativeBuildIsNotUnderEmulationAndTrimmingSucceeds)
{
    BOOL wow64 = TRUE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));
    EXPECT_EQ(wow64, sizeof(void*) == 4 ? wow64 : FALSE);
    EXPECT_TRUE(K32EmptyWorkingSet(GetCurrentProcess()));
    EXPECT_FALSE(K32EmptyWorkingSet(reinterpret_cast<HANDLE>(0x1234)));
}

} // namespace
