/*
 * Checks the host types against the behaviour callers rely on: null strings, event order, callback
 * pointers, index checks, frozen brushes, window messages and dispatcher loops. The dispatcher
 * tests use the test thread as the user-interface thread and a second thread as the poster or
 * caller. They share that thread's one dispatcher, so each must end its shutdown with Run, which
 * resets the flag for the next test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "System/Array.h"
#include "System/Collections/Generic/Dictionary.h"
#include "System/Collections/Generic/List.h"
#include "System/ComponentModel/INotifyPropertyChanged.h"
#include "System/Runtime/InteropServices/Marshal.h"
#include "System/Windows/Application.h"
#include "System/Windows/Interop/HwndSource.h"
#include "System/Windows/Media/Brush.h"
#include "win32/Window.h"

using namespace System;

namespace {

TEST(HostTypesTest, StringsKeepNullApartAndRoundTripWideText)
{
    EXPECT_TRUE(String().IsNull());
    EXPECT_FALSE(String(u"").IsNull());
    EXPECT_FALSE(String() == String(u""));
    EXPECT_TRUE(String() == String(nullptr));
    EXPECT_TRUE(String(u"ab") == String::FromUtf8("ab"));

    // Four code points of one, two, three and four UTF-8 bytes, so each branch of the encoder and
    // the decoder is used once. In UTF-16 they take 1 + 1 + 1 + 2 = 5 units.
    const std::wstring wide = L"A\u00E9\u65E5\U0001F600";
    String text = String::FromWide(wide);
    EXPECT_EQ(text.Length(), 5); // the last character is a surrogate pair
    EXPECT_EQ(text.ToWide(), wide);
    EXPECT_EQ(text.ToUtf8(), "A\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80");
    EXPECT_TRUE(String::FromUtf8(text.ToUtf8()) == text);
    // A lone surrogate survives the wide form unchanged.
    EXPECT_EQ(String(std::u16string(1, u'\xD800')).ToWide(),
              std::wstring(1, static_cast<wchar_t>(0xD800)));
}

TEST(HostTypesTest, EventsAddRemoveAndTestForNull)
{
    using Handler = Delegate<void(int)>;
    Event<Handler> event;
    EXPECT_FALSE(event);
    std::vector<int> calls;
    auto first = gcnew<Handler>([&](int v) { calls.push_back(v); });
    auto second = gcnew<Handler>([&](int v) { calls.push_back(10 * v); });
    event += first;
    event += second;
    // The same handler is added twice on purpose, so that the removal below shows which occurrence
    // goes. Had the first one gone, the later calls would be 20, 2 instead of 2, 20.
    event += first;
    event(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 1}));
    event -= first; // the last occurrence goes
    calls.clear();
    event(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 20}));
    event = nullptr;
    EXPECT_FALSE(event);
    event = second;
    EXPECT_TRUE(event);
}

TEST(HostTypesTest, FunctionPointersAreDistinctAndReachTheirDelegateFromAnyThread)
{
    using Callback = Delegate<void(int)>;
    std::atomic<int> a{0}, b{0};
    auto first = gcnew<Callback>([&](int v) { a += v; });
    auto second = gcnew<Callback>([&](int v) { b += v; });
    IntPtr p1 = Runtime::InteropServices::Marshal::GetFunctionPointerForDelegate(first);
    IntPtr p2 = Runtime::InteropServices::Marshal::GetFunctionPointerForDelegate(second);
    EXPECT_FALSE(p1 == p2);
    // Asking again for a live delegate must give the same pointer, so native code can be handed it
    // more than once.
    EXPECT_TRUE(p1 == Runtime::InteropServices::Marshal::GetFunctionPointerForDelegate(first));

    auto call1 = reinterpret_cast<void (*)(int)>(p1.ToPointer());
    std::thread worker([&] { call1(5); });
    worker.join();
    reinterpret_cast<void (*)(int)>(p2.ToPointer())(7);
    EXPECT_EQ(a.load(), 5);
    EXPECT_EQ(b.load(), 7);

    // A collected delegate is not called, and its entry point serves again.
    second.reset();
    // Native code may still hold the pointer after the delegate has gone; the call must return
    // without effect, so b stays at 7.
    reinterpret_cast<void (*)(int)>(p2.ToPointer())(7);
    EXPECT_EQ(b.load(), 7);
    auto third = gcnew<Callback>([](int) {});
    // first is still held and keeps its entry point, so the one freed by second is what the new
    // delegate is expected to get.
    EXPECT_TRUE(p2 == Runtime::InteropServices::Marshal::GetFunctionPointerForDelegate(third));
}

TEST(HostTypesTest, CollectionsAndArraysCheckTheirIndices)
{
    Collections::Generic::List<int> list{1, 2};
    EXPECT_EQ(list.Count(), 2);
    // Index 2 equals the count, the first value out of range.
    EXPECT_THROW(list[2], ArgumentOutOfRangeException);
    Array2D<float> lab(2, 3);
    lab(1, 2) = 4.5f;
    EXPECT_EQ(lab.GetLength(0), 2);
    EXPECT_EQ(lab.GetLength(1), 3);
    EXPECT_FLOAT_EQ(lab(1, 2), 4.5f);
    EXPECT_THROW(lab(2, 0), IndexOutOfRangeException);
    Array<int> empty(0);
    EXPECT_THROW(empty[0], IndexOutOfRangeException);

    Collections::Generic::Dictionary<String, String> entries;
    entries.Add(String(u"B"), String(u"2"));
    entries.Add(String(u"A"), String(u"1"));
    EXPECT_THROW(entries.Add(String(u"A"), String(u"3")), ArgumentException);
    // B was added before A, so an order by key would fail here.
    EXPECT_TRUE(entries.begin()->first == String(u"B")); // the order of adding
}

TEST(HostTypesTest, FrozenBrushesDoNotChange)
{
    auto brush =
        gcnew<Windows::Media::SolidColorBrush>(Windows::Media::Color::FromRgb(0, 128, 255));
    EXPECT_EQ(brush->GetColor().A, 255);
    brush->Freeze();
    EXPECT_TRUE(brush->IsFrozen());
    EXPECT_THROW(brush->SetColor(Windows::Media::Color::FromRgb(1, 1, 1)),
                 InvalidOperationException);
    // The setter throws before it writes, so the refused change must leave the old colour in
    // place.
    EXPECT_EQ(brush->GetColor(), Windows::Media::Color::FromRgb(0, 128, 255));
}

TEST(HostTypesTest, PostedMessagesReachTheHookOnTheWindowsThread)
{
    auto application = gcnew<Windows::Application>();
    EXPECT_EQ(Windows::Application::Current(), application);
    auto window = gcnew<Windows::Window>();
    const auto uiThread = std::this_thread::get_id();

    std::vector<std::pair<int, std::intptr_t>> seen;
    bool hookOnUiThread = true;
    // The lambdas capture by reference, so they hold no Ref to the application or the window that
    // would keep it alive past the resets below.
    auto hook =
        gcnew<Windows::Interop::HwndSourceHook>([&](IntPtr, int msg, IntPtr wParam, IntPtr, bool&) {
            hookOnUiThread = hookOnUiThread && std::this_thread::get_id() == uiThread;
            seen.emplace_back(msg, wParam.ToInt64());
            // The second message ends the loop; if one of the two never arrived, Run would not
            // return.
            if (seen.size() == 2) application->Shutdown();
            return IntPtr::Zero;
        });
    std::thread poster;
    window->Loaded +=
        gcnew<Windows::RoutedEventHandler>([&](Ref<Object>, Ref<Windows::RoutedEventArgs>) {
            auto hwnd =
                Windows::Interop::WindowInteropHelper(Windows::Application::Current()->MainWindow)
                    .Handle();
            // The hook is added before the posting thread starts, so neither message can slip past
            // it. The handler runs inside Run, when MainWindow is already set.
            Windows::Interop::HwndSource::FromHwnd(hwnd)->AddHook(hook);
            poster = std::thread([hwnd] {
                PostMessageW(static_cast<HWND>(hwnd.ToPointer()), WM_DEVICECHANGE,
                             DBT_DEVICEARRIVAL, 0);
                PostMessageW(static_cast<HWND>(hwnd.ToPointer()), WM_DEVICECHANGE,
                             DBT_DEVNODES_CHANGED, 0);
            });
        });
    application->Run(window);
    // Run returns only after the hook has seen messages, so the Loaded handler has already started
    // this thread and it can be joined.
    poster.join();
    EXPECT_TRUE(hookOnUiThread);
    ASSERT_EQ(seen.size(), 2u);
    // 0x219 is WM_DEVICECHANGE; the wParam values 0x8000 and 7 are DBT_DEVICEARRIVAL and
    // DBT_DEVNODES_CHANGED, in the order posted.
    EXPECT_EQ(seen[0], (std::pair<int, std::intptr_t>(0x219, 0x8000)));
    EXPECT_EQ(seen[1], (std::pair<int, std::intptr_t>(0x219, 7)));

    EXPECT_THROW(Windows::Application(), InvalidOperationException);
    // The window is held twice, by MainWindow and by the local. Dropping the last reference to the
    // application runs its destructor, which clears the current one.
    application->MainWindow.reset();
    window.reset();
    application.reset();
    EXPECT_EQ(Windows::Application::Current(), nullptr);
}

TEST(HostTypesTest, InvokeFromAnotherThreadRunsOnTheOwner)
{
    auto dispatcher = Windows::Threading::Dispatcher::CurrentDispatcher();
    std::thread::id ranOn;
    std::thread caller([&] {
        // Invoke blocks until the loop below has run the work, even if it is queued before Run
        // starts. The shutdown therefore cannot overtake it and cause it to be dropped.
        dispatcher->Invoke([&] { ranOn = std::this_thread::get_id(); });
        dispatcher->InvokeShutdown();
    });
    dispatcher->Run();
    caller.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(HostTypesTest, AFrameRunsTheQueueWhileItsThreadWaitsForAnother)
{
    // The owner waits for a thread that itself waits for the owner in
    // Invoke: the frame runs that work, and the other thread ends it.
    auto frame = gcnew<Windows::Threading::DispatcherFrame>();
    auto dispatcher = Windows::Threading::Dispatcher::CurrentDispatcher();
    std::thread::id ranOn;
    std::thread caller([&] {
        dispatcher->Invoke([&] { ranOn = std::this_thread::get_id(); });
        // Reached only after the frame has run the work, since Invoke waits for it. Setting
        // Continue also wakes the frame, which would otherwise sleep on an empty queue.
        frame->Continue(false);
    });
    Windows::Threading::Dispatcher::PushFrame(frame);
    caller.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Once a shutdown has started, the frame drops what is queued instead of
    // running it (a waiting Invoke then learns of it); here the dropped work
    // ends the frame as it goes.
    frame = gcnew<Windows::Threading::DispatcherFrame>();
    bool ran = false;
    // A shared_ptr with a deleter calls it when the last copy goes, even though the pointer is
    // null. That makes the destruction of the queued work visible.
    auto endsTheFrame = std::shared_ptr<void>(nullptr, [&](void*) { frame->Continue(false); });
    dispatcher->BeginInvoke([&ran, endsTheFrame] { ran = true; });
    // Leaves the copy inside the queued work as the last one. With this one still held, dropping
    // the work would not end the frame and PushFrame would wait for ever.
    endsTheFrame.reset();
    // Only sets the flag; the work stays queued until the frame finds it and drops it.
    dispatcher->InvokeShutdown();
    Windows::Threading::Dispatcher::PushFrame(frame);
    EXPECT_FALSE(ran);
    // The loop that ends the shutdown.
    dispatcher->Run();
}

} // namespace
