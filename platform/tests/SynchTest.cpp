#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "EventObject.h"
#include "TestSupport/PlatformScopes.h"
#include "win32/Error.h"
#include "win32/Synch.h"

namespace {

TEST(Events, AutoResetReleasesOneWaitPerSignal)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
}

TEST(Events, ManualResetStaysSignalledUntilReset)
{
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Events, InfiniteWaitEndsWhenAnotherThreadSignals)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::thread worker([event] { SetEvent(event); });
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    worker.join();
    CloseHandle(event);
}

// Starts `count` threads that each wait once on the event without a time
// limit, and returns when all of them are inside the wait.
class Waiters
{
public:
    Waiters(HANDLE event, std::size_t count) : event_(event)
    {
        for (std::size_t i = 0; i < count; ++i) {
            threads_.emplace_back([this] {
                if (WaitForSingleObject(event_, INFINITE) == WAIT_OBJECT_0) ++released_;
            });
        }
        while (Object().WaitingThreads() < count) std::this_thread::yield();
    }
    ~Waiters()
    {
        // A thread still waiting after a failed check must not hang the test.
        while (Object().WaitingThreads() > 0) SetEvent(event_);
        for (auto& thread : threads_) thread.join();
    }
    YenoPlatform::EventObject& Object()
    {
        return *YenoPlatform::LookUpHandleAs<YenoPlatform::EventObject>(event_);
    }
    std::size_t Released() const { return released_; }

private:
    HANDLE event_;
    std::atomic<std::size_t> released_{0};
    std::vector<std::thread> threads_;
};

struct SignalCase
{
    std::size_t waiters;
    std::size_t signals;
};

class AutoResetEvent : public ::testing::TestWithParam<SignalCase>
{
};

// Every signal given while threads wait releases exactly one of them, even
// before any has woken; signals beyond the waiters leave the event set once.
TEST_P(AutoResetEvent, EachSignalReleasesOneWaiterAndNoneIsLost)
{
    const SignalCase c = GetParam();
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    {
        Waiters waiters(event, c.waiters);
        for (std::size_t i = 0; i < c.signals; ++i) ASSERT_TRUE(SetEvent(event));
        const std::size_t released = std::min(c.waiters, c.signals);
        EXPECT_EQ(waiters.Object().WaitingThreads(), c.waiters - released);
        while (waiters.Released() < released) std::this_thread::yield();
        const DWORD expected = c.signals > c.waiters ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
        EXPECT_EQ(WaitForSingleObject(event, 0), expected);
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        EXPECT_EQ(waiters.Released(), released);
    }
    CloseHandle(event);
}

INSTANTIATE_TEST_SUITE_P(Waiters, AutoResetEvent,
                         ::testing::Values(SignalCase{2, 2}, SignalCase{3, 2}, SignalCase{8, 8},
                                           SignalCase{2, 5}));

// A manual-reset event that is set and reset at once still releases every
// thread that was waiting.
TEST(Events, ManualResetReleasesAllThatWaitedThoughResetAtOnce)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        Waiters waiters(event, 4);
        ASSERT_TRUE(SetEvent(event));
        ASSERT_TRUE(ResetEvent(event));
        EXPECT_EQ(waiters.Object().WaitingThreads(), 0u);
        while (waiters.Released() < 4) std::this_thread::yield();
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    }
    CloseHandle(event);
}

TEST(Handles, ClosedOrMadeUpHandlesFail)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(reinterpret_cast<HANDLE>(0x12345)));
    EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, L"named"), nullptr);
}

TEST(Sleep, SeamRecordsPausesInsteadOfWaiting)
{
    TestSupport::RecordedSleeps sleeps;
    Sleep(100);
    Sleep(500);
    EXPECT_EQ(sleeps.Pauses(), (std::vector<DWORD>{100, 500}));
}

TEST(Messages, FormatMessageAllocatesTextsEndingInCrLf)
{
    char* text = nullptr;
    const DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
    const DWORD length = FormatMessageA(flags, nullptr, ERROR_FILE_NOT_FOUND, 0x400,
                                        reinterpret_cast<LPSTR>(&text), 0, nullptr);
    ASSERT_GT(length, 2u);
    EXPECT_EQ(std::string(text + length - 2), "\r\n");
    LocalFree(text);
    text = nullptr;
    EXPECT_EQ(FormatMessageA(flags, nullptr, 0x2BADBEEF, 0x400, reinterpret_cast<LPSTR>(&text), 0,
                             nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

} // namespace
