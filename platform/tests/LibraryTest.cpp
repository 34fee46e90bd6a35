#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "win32/Error.h"
#include "win32/Library.h"

namespace {

std::string SystemText(DWORD code)
{
    char buffer[1024] = {};
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, buffer, sizeof buffer,
                       nullptr) == 0) {
        return {};
    }
    return buffer;
}

// A folder holding resource/Lib/module.so (the test module) as the current
// directory, so names are given as the system gives them: relative, ".dll".
class LibraryTest : public ::testing::Test
{
protected:
    LibraryTest()
    {
        std::filesystem::create_directories(folder_.Path() / "resource/Lib");
        std::filesystem::copy_file(LOADABLE_MODULE_PATH, folder_.Path() / "resource/Lib/module.so");
        current_.emplace(folder_.Path());
    }

    TestSupport::TemporaryFolder folder_;
    std::optional<TestSupport::ScopedCurrentDirectory> current_;
};

TEST_F(LibraryTest, LoadsTheSharedLibraryOfADllNameAndBindsByName)
{
    for (const wchar_t* name : {L"./resource/Lib/module.dll", L"resource/Lib/module.DLL",
                                L"./resource/Lib/module.so"}) {
        HMODULE module = LoadLibraryW(name);
        ASSERT_NE(module, nullptr) << SystemText(GetLastError());
        using Answer = int (*)();
        auto answer = reinterpret_cast<Answer>(GetProcAddress(module, "LoadableModuleAnswer"));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        // A second load is the same library and needs its own release.
        HMODULE again = LoadLibraryW(name);
        EXPECT_EQ(again, module);
        EXPECT_TRUE(FreeLibrary(again));
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST_F(LibraryTest, FailuresGiveTheWin32CodeAndTheLoadersText)
{
    folder_.Write("resource/Lib/text.so", "not a shared library\n");
    for (const wchar_t* name : {L"./resource/Lib/missing.dll", L"./resource/Lib/text.dll",
                                L"./resource/Lib"}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(LoadLibraryW(name), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
        const std::string text = SystemText(ERROR_MOD_NOT_FOUND);
        EXPECT_EQ(text.rfind("The module could not be loaded (", 0), 0u) << text;
        EXPECT_NE(text.find("/resource/Lib"), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
    EXPECT_EQ(LoadLibraryW(L""), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    HMODULE module = LoadLibraryW(L"./resource/Lib/module.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_NE(SystemText(ERROR_PROC_NOT_FOUND).find("NoSuchFunction"), std::string::npos);
    EXPECT_EQ(GetProcAddress(nullptr, "LoadableModuleAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

} // namespace
