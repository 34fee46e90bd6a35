/*
 * Runs the ini reader, the function pointer and the window hook against real files, threads and
 * window messages. The window tests post messages first and then enter Run, which delivers them; a
 * handler or a queued call must invoke Shutdown, or Run would not return. The order inside a test
 * matters, because later checks build on the state that earlier steps left.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "System/Windows/Application.h"
#include "TestSupport/PlatformScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonCLI/FunctionPointerCLI.h"
#include "YenoCommonCLI/IniFileCLI.h"
#include "YenoCommonCLI/WindowProcCLI.h"
#include "YenoCommonNative/Exception.h"
#include "win32/Window.h"

using System::String;
using YenoCommonCLI::IniFileCLI;

namespace {

// The section is written as "files" and asked for as "Files", and key "b" as "B", so lookup
// ignores case. The value "two ; note" must come back as "two": the comment and the blank before
// it are cut.
TEST(BridgesTest, IniFileReadsThroughTheNativeRules)
{
    TestSupport::TemporaryFolder folder;
    TestSupport::ScopedAnsiCodePage codePage(932);
    ASSERT_TRUE(codePage.Ok());
    // UTF-8 with a byte-order mark, so the file can hold a character that
    // code page 932 lacks (U+00E9).
    const std::string path = folder.Write(
        "settings.ini", "\xEF\xBB\xBF[files]\nb = two ; note\nA=caf\xC3\xA9\n[Second]\n");
    IniFileCLI file(String::FromUtf8(path));

    auto names = file.SectionNames();
    ASSERT_EQ(names->Count(), 2);
    EXPECT_TRUE((*names)[0] == String(u"FILES"));
    EXPECT_TRUE((*names)[1] == String(u"SECOND"));

    EXPECT_TRUE(file.Read(String(u"Files"), String(u"B")) == String(u"two"));
    // A missing key gives an empty string, not a null one, so both properties are checked.
    EXPECT_FALSE(file.Read(String(u"files"), String(u"missing")).IsNull());
    EXPECT_EQ(file.Read(String(u"files"), String(u"missing")).Length(), 0);
    // The single value passes through the code page; the section does not.
    EXPECT_TRUE(file.Read(String(u"files"), String(u"a")) == String(u"caf?"));

    auto entries = file.Read(String(u"files"));
    ASSERT_EQ(entries->Count(), 2);
    // The file lists b before A, yet A must come first: entries arrive in key order, not file
    // order.
    auto it = entries->begin();
    EXPECT_TRUE(it->first == String(u"A"));
    EXPECT_TRUE(it->second == String(u"caf\u00E9"));
    ++it;
    EXPECT_TRUE(it->first == String(u"B"));
}

// Constructing the object over a missing file must succeed; only SectionNames, which builds the
// native reader, may throw. The native exception type is caught directly, which shows that the
// bridge does not translate it.
TEST(BridgesTest, IniFileOfAMissingFileFailsAtTheFirstReadWithTheReadersMessage)
{
    TestSupport::TemporaryFolder folder;
    IniFileCLI file(String::FromUtf8(folder / "none.ini"));
    try {
        file.SectionNames();
        FAIL() << "no exception";
    } catch (const YenoCommonNative::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("YenoCommonNative::IniFile::"), std::string::npos)
            << e.what();
    }
}

TEST(BridgesTest, FunctionPointerCallsItsDelegateUntilDisposedAndAfterwardsWhileReferenced)
{
    using Callback = System::Delegate<void(int)>;
    // Atomic because the delegate runs on a second thread as well as on this one.
    std::atomic<int> sum{0};
    auto callback = System::gcnew<Callback>([&](int e) { sum += e; });
    auto pointer = System::gcnew<YenoCommonCLI::FunctionPointerCLI>(callback);
    void* raw = pointer->ToPointer();
    EXPECT_EQ(raw, pointer->ToPointer());
    // The foreign thread adds 16 through the raw pointer, and the call after Dispose adds 4, which
    // makes the final sum 20. The local callback handle is what keeps the delegate alive for that
    // second call.
    std::thread other([raw] { reinterpret_cast<void (*)(int)>(raw)(16); });
    other.join();
    EXPECT_EQ(sum.load(), 16);
    pointer->Dispose();
    // The manager keeps its own reference to the delegate, so the pointer
    // still works after Dispose.
    reinterpret_cast<void (*)(int)>(raw)(4);
    EXPECT_EQ(sum.load(), 20);
}

TEST(BridgesTest, WindowProcForwardsEveryMessageUntilDisposed)
{
    // Has to come before the Application is created: without a main window the constructor throws.
    EXPECT_THROW(YenoCommonCLI::WindowProcCLI(), System::NullReferenceException);
    auto application = System::gcnew<System::Windows::Application>();
    auto window = System::gcnew<System::Windows::Window>();
    application->MainWindow = window;
    auto hook = System::gcnew<YenoCommonCLI::WindowProcCLI>();
    std::vector<int> messages;
    hook->WindowProc += System::gcnew<YenoCommonCLI::WindowProcCLI::WindowProcDelegate>(
        [&](System::IntPtr, int msg, System::IntPtr, System::IntPtr) {
            messages.push_back(msg);
            // Ends the first Run after the second message, so the comparison below also shows that
            // nothing else was forwarded.
            if (messages.size() == 2) application->Shutdown();
        });
    auto hwnd = static_cast<HWND>(window->Handle().ToPointer());
    PostMessageW(hwnd, 0x0010, 0, 0);
    PostMessageW(hwnd, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    application->Run(window);
    EXPECT_EQ(messages, (std::vector<int>{0x0010, 0x0219}));

    hook->Dispose();
    PostMessageW(hwnd, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    // The handler no longer hears messages and so cannot end the loop; this queued call does it
    // instead. The count staying at 2 shows that the third message was not forwarded.
    window->Dispatcher()->BeginInvoke([&] { application->Shutdown(); });
    application->Run(window);
    EXPECT_EQ(messages.size(), 2u);
}

} // namespace

namespace {

// Covers a hook removed while the window is still walking its hooks for one message. Calling it
// afterwards would reach an object that is already destroyed.
TEST(BridgesTest, AHookRemovedByAnotherDuringAMessageIsNotCalled)
{
    auto application = System::gcnew<System::Windows::Application>();
    auto window = System::gcnew<System::Windows::Window>();
    application->MainWindow = window;
    auto first = System::gcnew<YenoCommonCLI::WindowProcCLI>();
    int firstHeard = 0;
    first->WindowProc += System::gcnew<YenoCommonCLI::WindowProcCLI::WindowProcDelegate>(
        [&](System::IntPtr, int, System::IntPtr, System::IntPtr) { ++firstHeard; });
    // The hook added last sees the message first; its owner lets the first
    // hook's owner go, which takes that hook off the window.
    auto second = System::gcnew<YenoCommonCLI::WindowProcCLI>();
    second->WindowProc += System::gcnew<YenoCommonCLI::WindowProcCLI::WindowProcDelegate>(
        [&](System::IntPtr, int, System::IntPtr, System::IntPtr) {
            // Drops the only handle, so the destructor runs here, inside the message, and removes
            // the first hook before its turn comes.
            first.reset();
            application->Shutdown();
        });
    PostMessageW(static_cast<HWND>(window->Handle().ToPointer()), WM_DEVICECHANGE,
                 DBT_DEVICEARRIVAL, 0);
    application->Run(window);
    EXPECT_FALSE(first);
    // Zero, although the first hook was in place when the message was posted.
    EXPECT_EQ(firstHeard, 0);
}

} // namespace
