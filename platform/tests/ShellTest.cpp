#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "TestSupport/TemporaryFolder.h"
#include "win32/Com.h"
#include "win32/Error.h"
#include "win32/File.h"
#include "win32/Shell.h"
#include "win32/Synch.h"
#include "win32/System.h"

using TestSupport::Wide;
namespace fs = std::filesystem;

namespace {

TEST(ComApartment, FirstKindStaysUntilTheLastUninitialize)
{
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    // Another thread has an apartment of its own.
    HRESULT onOtherThread = E_FAIL;
    std::thread([&] {
        onOtherThread = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        CoUninitialize();
    }).join();
    EXPECT_EQ(onOtherThread, S_OK);
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}

TEST(ComApartment, ObjectsNeedAnInitializedThread)
{
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(
        CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
        CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(
        CoCreateInstance(IID_IShellItem, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
        REGDB_E_CLASSNOTREG);
    CoUninitialize();
}

// A thread in the single-threaded apartment with one file-operation object.
class ShellOperation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        IUnknown* unknown = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_FileOperation, nullptr, 0x17, IID_IUnknown,
                                   reinterpret_cast<void**>(&unknown)),
                  S_OK);
        EXPECT_EQ(OleRun(unknown), S_OK);
        ASSERT_EQ(
            unknown->QueryInterface(IID_IFileOperation, reinterpret_cast<void**>(&operation_)),
            S_OK);
        unknown->Release();
        ASSERT_EQ(operation_->SetOperationFlags(0x614), S_OK);
    }
    void TearDown() override
    {
        if (operation_ != nullptr) operation_->Release();
        CoUninitialize();
    }

    std::wstring PathOf(const std::string& name) const { return Wide(folder_ / name); }

    IShellItem* Item(const std::string& name) const
    {
        IShellItem* item = nullptr;
        if (FAILED(SHCreateItemFromParsingName(PathOf(name).c_str(), nullptr, IID_IShellItem,
                                               reinterpret_cast<void**>(&item)))) {
            return nullptr;
        }
        return item;
    }

    // Runs one operation on shell items that are released afterwards.
    template <typename F> HRESULT Run(std::vector<IShellItem*> items, F queue)
    {
        HRESULT result = queue(items);
        if (SUCCEEDED(result)) result = operation_->PerformOperations();
        for (auto* item : items) item->Release();
        return result;
    }

    TestSupport::TemporaryFolder folder_;
    IFileOperation* operation_ = nullptr;
};

TEST_F(ShellOperation, DeleteRemovesAWholeTreeAndMissingItemsCannotBeMade)
{
    folder_.Write("tree/a/b.txt", "b");
    folder_.Write("tree/c.txt", "c");
    ASSERT_EQ(chmod((folder_ / "tree/c.txt").c_str(), 0444), 0);
    EXPECT_EQ(
        Run({Item("tree")}, [&](auto& items) { return operation_->DeleteItem(items[0], nullptr); }),
        S_OK);
    EXPECT_FALSE(fs::exists(folder_.Path() / "tree"));

    IShellItem* missing = nullptr;
    EXPECT_EQ(SHCreateItemFromParsingName(PathOf("tree").c_str(), nullptr, IID_IShellItem,
                                          reinterpret_cast<void**>(&missing)),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(missing, nullptr);
}

TEST_F(ShellOperation, CopyAndMoveKeepTheOwnNameWhenNoneIsGiven)
{
    folder_.Write("f.txt", "F");
    folder_.Write("d/inner.txt", "I");
    fs::create_directory(folder_.Path() / "to");
    for (const char* name : {"f.txt", "d"}) {
        EXPECT_EQ(Run({Item(name), Item("to")},
                      [&](auto& items) {
                          return operation_->CopyItem(items[0], items[1], nullptr, nullptr);
                      }),
                  S_OK);
    }
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "to/f.txt"), "F");
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "to/d/inner.txt"), "I");
    EXPECT_TRUE(fs::exists(folder_.Path() / "f.txt"));

    fs::create_directory(folder_.Path() / "moved");
    for (const char* name : {"f.txt", "d"}) {
        EXPECT_EQ(Run({Item(name), Item("moved")},
                      [&](auto& items) {
                          return operation_->MoveItem(items[0], items[1], L"", nullptr);
                      }),
                  S_OK);
    }
    EXPECT_FALSE(fs::exists(folder_.Path() / "f.txt"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "d"));
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "moved/d/inner.txt"), "I");

    // A new name applies to the copy; a folder cannot go into itself.
    EXPECT_EQ(Run({Item("moved/f.txt"), Item("to")},
                  [&](auto& items) {
                      return operation_->CopyItem(items[0], items[1], L"g.txt", nullptr);
                  }),
              S_OK);
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "to/g.txt"), "F");
    EXPECT_EQ(Run({Item("moved"), Item("moved/d")},
                  [&](auto& items) {
                      return operation_->MoveItem(items[0], items[1], nullptr, nullptr);
                  }),
              HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER));
}

TEST_F(ShellOperation, MovingOntoAnExistingFolderMergesAndReplacesFiles)
{
    folder_.Write("src/x/one.txt", "new");
    folder_.Write("src/x/two.txt", "2");
    folder_.Write("dst/x/one.txt", "old");
    folder_.Write("dst/x/three.txt", "3");
    EXPECT_EQ(Run({Item("src/x"), Item("dst")},
                  [&](auto& items) {
                      return operation_->MoveItem(items[0], items[1], nullptr, nullptr);
                  }),
              S_OK);
    EXPECT_FALSE(fs::exists(folder_.Path() / "src/x"));
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "dst/x/one.txt"), "new");
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "dst/x/two.txt"), "2");
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "dst/x/three.txt"), "3");
}

// The shell operations honour the share modes of files held open, as
// DeleteFileW, MoveFileW and CreateFileW do, and a refused operation
// changes nothing.
TEST_F(ShellOperation, FilesHeldOpenWithoutSharingAreLeftAlone)
{
    enum class Kind { Delete, Copy, Move };
    struct Case
    {
        const char* what;
        Kind kind;
        const char* item; // what the operation works on
        const char* held; // the file held open
        DWORD share;      // the share mode it is held with
        bool refused;
    };
    const DWORD all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const Case cases[] = {
        {"delete a file held without delete sharing", Kind::Delete, "tree/a.txt", "tree/a.txt",
         FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"delete a folder with such a file deep inside", Kind::Delete, "tree", "tree/sub/b.txt",
         FILE_SHARE_READ, true},
        {"delete a file shared for deleting", Kind::Delete, "tree/a.txt", "tree/a.txt", all, false},
        {"copy a file held without read sharing", Kind::Copy, "tree/a.txt", "tree/a.txt", 0, true},
        {"copy a folder holding it", Kind::Copy, "tree", "tree/sub/b.txt", FILE_SHARE_WRITE, true},
        {"copy a file shared for reading", Kind::Copy, "tree/a.txt", "tree/a.txt", FILE_SHARE_READ,
         false},
        {"copy over a file held without write sharing", Kind::Copy, "tree/a.txt", "to/a.txt",
         FILE_SHARE_READ, true},
        {"move a file held without delete sharing", Kind::Move, "tree/a.txt", "tree/a.txt",
         FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"move a folder holding it", Kind::Move, "tree", "tree/sub/b.txt", FILE_SHARE_READ, true},
        {"move over a file held without delete sharing", Kind::Move, "tree/a.txt", "to/a.txt",
         FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"move a file shared for deleting", Kind::Move, "tree/a.txt", "tree/a.txt", all, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_.Path() / "tree");
        fs::remove_all(folder_.Path() / "to");
        folder_.Write("tree/a.txt", "a");
        folder_.Write("tree/sub/b.txt", "b");
        folder_.Write("to/a.txt", "old");
        HANDLE held = CreateFileW(PathOf(c.held).c_str(), GENERIC_READ, c.share, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const HRESULT result = Run({Item(c.item), Item("to")}, [&](auto& items) {
            switch (c.kind) {
            case Kind::Delete:
                return operation_->DeleteItem(items[0], nullptr);
            case Kind::Copy:
                return operation_->CopyItem(items[0], items[1], nullptr, nullptr);
            case Kind::Move:
                break;
            }
            return operation_->MoveItem(items[0], items[1], nullptr, nullptr);
        });
        CloseHandle(held);
        if (c.refused) {
            EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION));
            EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "tree/a.txt"), "a");
            EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "tree/sub/b.txt"), "b");
            EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "to/a.txt"), "old");
        } else {
            EXPECT_EQ(result, S_OK);
        }
    }
}

TEST_F(ShellOperation, RenameAndNewItem)
{
    folder_.Write("a.txt", "A");
    folder_.Write("taken.txt", "T");
    EXPECT_EQ(Run({Item("a.txt")},
                  [&](auto& items) { return operation_->RenameItem(items[0], L"b.txt", nullptr); }),
              S_OK);
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "b.txt"), "A");
    EXPECT_EQ(
        Run({Item("b.txt")},
            [&](auto& items) { return operation_->RenameItem(items[0], L"taken.txt", nullptr); }),
        HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / "taken.txt"), "T");

    fs::create_directory(folder_.Path() / "p");
    EXPECT_EQ(Run({Item("p")},
                  [&](auto& items) {
                      return operation_->NewItem(items[0], FILE_ATTRIBUTE_DIRECTORY, L"sub",
                                                 nullptr, nullptr);
                  }),
              S_OK);
    EXPECT_TRUE(fs::is_directory(folder_.Path() / "p/sub"));
    EXPECT_EQ(Run({Item("p")},
                  [&](auto& items) {
                      return operation_->NewItem(items[0], FILE_ATTRIBUTE_READONLY, L"ro.txt",
                                                 nullptr, nullptr);
                  }),
              S_OK);
    EXPECT_EQ(GetFileAttributesW(PathOf("p/ro.txt").c_str()), FILE_ATTRIBUTE_READONLY);
}

TEST(SHCreateDirectoryEx, MakesMissingParentsAndReportsWhatWasThere)
{
    TestSupport::TemporaryFolder folder;
    folder.Write("file", "");
    const std::wstring root = Wide(folder.Path().string());
    struct Case
    {
        std::wstring path;
        int result;
    };
    const Case cases[] = {
        {root + L"/a/b/c", ERROR_SUCCESS},
        {root + L"/a/b/c", ERROR_ALREADY_EXISTS},
        {root + L"/a/b/", ERROR_ALREADY_EXISTS},
        {root + L"/file", ERROR_FILE_EXISTS},
        {root + L"/file/x", ERROR_PATH_NOT_FOUND},
        {L"relative/x", ERROR_BAD_PATHNAME},
        {root + L"/" + std::wstring(MAX_PATH, L'n'), ERROR_FILENAME_EXCED_RANGE},
    };
    for (const auto& c : cases) {
        SetLastError(12345);
        EXPECT_EQ(SHCreateDirectoryExW(nullptr, c.path.c_str(), nullptr), c.result) << c.path;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.result));
    }
    EXPECT_TRUE(fs::is_directory(folder.Path() / "a/b/c"));
}

std::vector<std::wstring> Split(const wchar_t* line)
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(line, &count);
    std::vector<std::wstring> result;
    if (arguments == nullptr) return result;
    for (int i = 0; i < count; ++i) result.emplace_back(arguments[i]);
    EXPECT_EQ(arguments[count], nullptr);
    LocalFree(arguments);
    return result;
}

TEST(CommandLine, SplitsByTheWindowsRules)
{
    using Arguments = std::vector<std::wstring>;
    struct Case
    {
        const wchar_t* line;
        Arguments expected;
    };
    const Case cases[] = {
        {L"prog a b", {L"prog", L"a", L"b"}},
        {L"\"C:\\my prog\\p.exe\" x", {L"C:\\my prog\\p.exe", L"x"}},
        {L"p \"a b\"  \t c", {L"p", L"a b", L"c"}},
        {L"p a\\\\b", {L"p", L"a\\\\b"}},
        {L"p a\\\\\"b c\"", {L"p", L"a\\b c"}},
        {L"p a\\\"b", {L"p", L"a\"b"}},
        {L"p \"\"", {L"p", L""}},
        {L"p \"a\"\"b\"", {L"p", L"a\"b"}},
        {L"p tail\\", {L"p", L"tail\\"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.line), c.expected) << c.line;
    // An empty line gives the program.
    EXPECT_EQ(Split(L"").size(), 1u);
}

TEST(CommandLine, GivesBackTheArgumentsOfTheProcess)
{
    const auto arguments = Split(GetCommandLineW());
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments[0].find(L"platform_tests"), std::wstring::npos);
    // gtest is started with a filter holding the test's name.
    bool sawThisTest = false;
    for (const auto& argument : arguments) {
        if (argument.find(L"GivesBackTheArgumentsOfTheProcess") != std::wstring::npos) {
            sawThisTest = true;
        }
    }
    EXPECT_TRUE(sawThisTest || arguments.size() == 1);
}

} // namespace
