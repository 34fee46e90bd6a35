/*
 * Constructing the manager creates a folder named log in the current directory, keeps the contents
 * of one that already exists, and throws when the folder cannot be made. The tests switch the
 * current directory to a temporary folder first, because the log path is relative to it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using Tarvo7DRIMNative::Tarvo7DRIMManagerNative;

TEST(Tarvo7DRIMManagerNative, ConstructorMakesTheLogFolder)
{
    TestSupport::TemporaryFolder folder;
    const TestSupport::ScopedCurrentDirectory inFolder(folder.Path());
    Tarvo7DRIMManagerNative first(nullptr, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "log"));
    folder.Write("log/kept.txt", "x");
    Tarvo7DRIMManagerNative second(nullptr, nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "log" / "kept.txt"));
}

TEST(Tarvo7DRIMManagerNative, ALogFolderThatCannotBeMadeFailsTheConstructor)
{
    TestSupport::TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path() / "gone");
    // Entered while it still exists, since a removed folder could not be made current any more.
    const TestSupport::ScopedCurrentDirectory inFolder(folder.Path() / "gone");
    // Nothing can be made in a current directory that no longer exists.
    std::filesystem::remove(folder.Path() / "gone");
    TestSupport::ExpectFailure<YenoCommonNative::YenoRuntimeException>(
        [] { Tarvo7DRIMManagerNative manager(nullptr, nullptr); }, 18,
        "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::Tarvo7DRIMManagerNative", 70,
        "Can not Create Log Folder");
}
