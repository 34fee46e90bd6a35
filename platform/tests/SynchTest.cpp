#include <gtest/gtest.h>

#include <thread>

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
