/*
 * Checks how FileOperation and InitCom enter and leave a COM apartment, and what FileOperation
 * does to real files. Apartment state belongs to a thread, so the InitCom tests run their bodies
 * on new threads and probe the state with InSingleThreadedApartment. The other tests use a fixture
 * that pairs a temporary folder with one FileOperation, call it with wide paths, and look at the
 * result through std::filesystem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/FileOperation.h"
#include "YenoCommonNative/InitCom.h"
#include "YenoCommonNative/SystemErrorText.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Com.h"
#include "win32/File.h"

using TestSupport::Wide;
using YenoCommonNative::FileOperation;
using YenoCommonNative::InitCom;
namespace fs = std::filesystem;

namespace {

// Runs the body on a thread of its own, so that its COM state starts fresh.
void OnNewThread(const std::function<void()>& body)
{
    // Joining at once keeps the caller blocked, so a body may capture the caller's locals by
    // reference, and its checks are finished before the caller goes on.
    std::thread(body).join();
}

// Whether this thread is in the single-threaded apartment, asked without
// changing anything: entering the other kind fails exactly then.
bool InSingleThreadedApartment()
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Both S_OK and S_FALSE add to the thread's COM count and must be paired with CoUninitialize.
    // RPC_E_CHANGED_MODE adds nothing, so an uninitialise there would take away someone else's
    // count.
    if (SUCCEEDED(result)) CoUninitialize();
    return result == RPC_E_CHANGED_MODE;
}

TEST(InitCom, ObjectsOfOneThreadShareOneInitialisation)
{
    OnNewThread([] {
        EXPECT_FALSE(InSingleThreadedApartment());
        {
            auto first = std::make_unique<FileOperation>();
            FileOperation second;
            EXPECT_TRUE(InSingleThreadedApartment());
            // Destroys the object that entered the apartment while second is still alive; the
            // thread must stay in until the last object goes.
            first.reset();
            EXPECT_TRUE(InSingleThreadedApartment());
            const InitCom original;
            // The copy is destroyed as well as the original, so copying has to count as one more
            // user, or the apartment would be left too early.
            const InitCom copy(original);
            EXPECT_TRUE(InSingleThreadedApartment());
        }
        EXPECT_FALSE(InSingleThreadedApartment());
        // Another thread's objects leave this one alone.
        FileOperation here;
        // The object here stays alive while the inner thread runs, so a false answer shows that
        // the apartment is tracked for each thread and not for the process.
        OnNewThread([] { EXPECT_FALSE(InSingleThreadedApartment()); });
    });
}

TEST(InitCom, MultithreadedApartmentMakesTheConstructorThrow)
{
    OnNewThread([] {
        // S_OK, not S_FALSE, confirms that this is the thread's first initialisation.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        try {
            FileOperation operation;
            ADD_FAILURE() << "no exception";
        } catch (const YenoCommonNative::YenoRuntimeException& e) {
            EXPECT_EQ(e.Code(), YenoCommonNative::YENO_ERROR_COM);
            // Line, function and file are compared literally, so changing the place that the
            // InitCom constructor reports makes these checks fail.
            EXPECT_EQ(e.Line(), 45);
            EXPECT_EQ(e.Function(), "YenoCommonNative::InitCom::InitCom");
            EXPECT_EQ(e.File(), "YenoCommonNative/src/InitCom");
            const YenoCommonNative::SystemErrorText text(static_cast<DWORD>(RPC_E_CHANGED_MODE));
            EXPECT_STREQ(e.what(), text.Text());
            EXPECT_STRNE(e.what(), "");
        }
        // Pairs with the CoInitializeEx above. Without it the thread would stay multithreaded and
        // the constructor below would throw again.
        CoUninitialize();
        // The failed constructor counted nothing: the next one initialises.
        FileOperation operation;
        EXPECT_TRUE(InSingleThreadedApartment());
    });
}

class FileOperationTest : public ::testing::Test
{
protected:
    std::wstring PathOf(const std::string& name) const { return Wide(folder_ / name); }

    // Declared before operation_, so it is constructed first and destroyed last: the folder
    // outlives the object working in it.
    TestSupport::TemporaryFolder folder_;
    FileOperation operation_;
};

TEST_F(FileOperationTest, DeleteRemovesFilesAndWholeFoldersAndMissingPathsGiveFalse)
{
    folder_.Write("d/sub/x.txt", "x");
    folder_.Write("f.txt", "f");
    EXPECT_TRUE(operation_.DeleteItem(PathOf("d")));
    EXPECT_TRUE(operation_.DeleteItem(PathOf("f.txt")));
    EXPECT_FALSE(fs::exists(folder_.Path() / "d"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "f.txt"));
    EXPECT_FALSE(operation_.DeleteItem(PathOf("d")));
}

TEST_F(FileOperationTest, CopyAndMoveWithoutNewNameKeepTheOwnName)
{
    struct Case
    {
        const char* item;
        bool move;
        const char* checked;
    };
    // For folders the item is the folder itself, while the checked path is a file inside it, which
    // proves that the content went along.
    const Case cases[] = {
        {"copy.txt", false, "copy.txt"},
        {"copydir", false, "copydir/inner.txt"},
        {"move.txt", true, "move.txt"},
        {"movedir", true, "movedir/inner.txt"},
    };
    fs::create_directory(folder_.Path() / "to");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const std::string source = c.checked;
        folder_.Write(source, c.item);
        const bool done = c.move ? operation_.MoveItem(PathOf(c.item), PathOf("to"), L"")
                                 : operation_.CopyItem(PathOf(c.item), PathOf("to"), L"");
        EXPECT_TRUE(done);
        EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / ("to/" + source)), c.item);
        // A copy leaves the source and a move removes it, so existence must be the opposite of the
        // move flag.
        EXPECT_EQ(fs::exists(folder_.Path() / c.item), !c.move);
    }
    // Relies on copy.txt still being in place, because the first row copied it and did not move
    // it.
    EXPECT_TRUE(operation_.CopyItem(PathOf("copy.txt"), PathOf("to"), L"renamed.txt"));
    EXPECT_TRUE(fs::exists(folder_.Path() / "to/renamed.txt"));
    EXPECT_FALSE(operation_.MoveItem(PathOf("gone.txt"), PathOf("to"), L""));
}

TEST_F(FileOperationTest, NewItemAndRename)
{
    // Attribute 0x10 makes a folder and 0 an empty file. Creating a name that is already taken
    // returns false, as the repeated call below shows.
    EXPECT_TRUE(operation_.NewItem(Wide(folder_.Path().string()), L"made", 0x10));
    EXPECT_TRUE(fs::is_directory(folder_.Path() / "made"));
    EXPECT_TRUE(operation_.NewItem(PathOf("made"), L"empty.txt", 0));
    EXPECT_TRUE(fs::is_regular_file(folder_.Path() / "made/empty.txt"));
    EXPECT_FALSE(operation_.NewItem(PathOf("made"), L"empty.txt", 0));
    EXPECT_TRUE(operation_.RenameItem(PathOf("made"), L"renamed"));
    EXPECT_TRUE(fs::is_regular_file(folder_.Path() / "renamed/empty.txt"));
}

} // namespace
