#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <dlfcn.h>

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
    for (const wchar_t* name :
         {L"./resource/Lib/module.dll", L"resource/Lib/module.DLL", L"./resource/Lib/module.so"}) {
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
    for (const wchar_t* name :
         {L"./resource/Lib/missing.dll", L"./resource/Lib/text.dll", L"./resource/Lib"}) {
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

TEST_F(LibraryTest, OnlyTheModulesOwnExportsAreFound)
{
    HMODULE module = LoadLibraryW(L"./resource/Lib/module.dll");
    ASSERT_NE(module, nullptr);
    // The C library is a dependency of the module, not part of it; the
    // loader itself finds its names through the module's handle.
    ASSERT_NE(dlsym(module, "strtol"), nullptr);
    for (const char* name : {"strtol", "malloc", "dlopen"}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetProcAddress(module, name), nullptr) << name;
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND) << name;
        const std::string text = SystemText(ERROR_PROC_NOT_FOUND);
        EXPECT_NE(text.find(name), std::string::npos) << text;
    }
    EXPECT_NE(GetProcAddress(module, "LoadableModuleAnswer"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LibraryTest, FreeLibraryReleasesOnlyTheLoadsItHandedOut)
{
    // The test's own reference keeps the library loaded whatever FreeLibrary
    // does, so a release too many shows as a result, not as a crash.
    const std::string path = (folder_.Path() / "resource/Lib/module.so").string();
    void* own = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(own, nullptr);
    HMODULE module = LoadLibraryW(L"./resource/Lib/module.dll");
    ASSERT_EQ(module, own);
    EXPECT_TRUE(FreeLibrary(module));
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // A library that some other part of the process opened.
    void* other = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(other, nullptr);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(FreeLibrary(other));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(dlclose(other), 0);

    // The test's reference is still there to give up.
    void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr) << "a release too many unloaded the library";
    if (still != nullptr) {
        EXPECT_EQ(dlclose(still), 0);
        EXPECT_EQ(dlclose(own), 0);
        EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
}

} // namespace
