#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "TestSupport/PlatformScopes.h"
#include "YenoPlatform/DeviceChange.h"
#include "YenoPlatform/DeviceChangeControl.h"
#include "YenoPlatform/WindowQueue.h"

using namespace std::string_literals;

namespace {

const std::string DeviceAdded =
    "add@/devices/usb1/1-1\0ACTION=add\0SUBSYSTEM=usb\0DEVTYPE=usb_device\0"s;

// The monitor reads from one end of a datagram socket pair in place of the
// kernel's uevent socket; the test writes to the other. Each datagram is a
// uevent that the monitor receives as the kernel's own, or "errno=N", a
// receive that fails with N. Opening the socket again gives the same pair,
// so what the test wrote is not lost; the window records what it is sent.
class DeviceChangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair_), 0);
        window_ = YenoPlatform::RegisterWindow([this](HWND, UINT message, WPARAM wParam, LPARAM) {
            std::lock_guard lock(mutex_);
            if (message == WM_DEVICECHANGE) messages_.push_back(wParam);
            changed_.notify_all();
        });
        YenoPlatform::UeventSocketCalls calls;
        calls.open = [this] { return Open(); };
        calls.poll = [this](pollfd* waits, nfds_t count, int timeout) {
            {
                std::lock_guard lock(mutex_);
                if (failingPolls_ > 0) {
                    --failingPolls_;
                    errno = ENOMEM;
                    return -1;
                }
                if (invalidPolls_ > 0) {
                    --invalidPolls_;
                    waits[0].revents = POLLNVAL;
                    return 1;
                }
            }
            return ::poll(waits, count, timeout);
        };
        calls.receive = [](int socket, void* buffer, std::size_t length, int flags,
                           sockaddr* sender, socklen_t* senderLength) -> ssize_t {
            const ssize_t got = ::recv(socket, buffer, length, flags);
            if (got < 0) return got;
            const std::string text(static_cast<const char*>(buffer), static_cast<std::size_t>(got));
            if (text.starts_with("errno=")) {
                errno = std::atoi(text.c_str() + 6);
                return -1;
            }
            sockaddr_nl kernel{};
            kernel.nl_family = AF_NETLINK;
            kernel.nl_groups = 1;
            std::memcpy(sender, &kernel, sizeof(kernel));
            *senderLength = sizeof(kernel);
            return got;
        };
        previous_ = YenoPlatform::SetUeventSocketCalls(calls);
    }

    void TearDown() override
    {
        YenoPlatform::SetUeventSocketCalls(previous_);
        YenoPlatform::UnregisterWindow(window_);
        ::close(pair_[0]);
        ::close(pair_[1]);
    }

    int Open()
    {
        std::lock_guard lock(mutex_);
        ++opens_;
        changed_.notify_all();
        if (opens_ > 1 && failedOpens_ < failingOpens_) {
            ++failedOpens_;
            errno = EMFILE;
            return -1;
        }
        return ::fcntl(pair_[0], F_DUPFD_CLOEXEC, 0);
    }

    void Send(const std::string& datagram)
    {
        ASSERT_EQ(::send(pair_[1], datagram.data(), datagram.size(), 0),
                  static_cast<ssize_t>(datagram.size()));
    }

    // Waits, within a bound, until `done` holds; the lock is held.
    template <typename Done> bool WaitUntil(Done done)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), done);
    }

    std::vector<WPARAM> Messages()
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

    int pair_[2] = {-1, -1};
    HWND window_ = nullptr;
    YenoPlatform::UeventSocketCalls previous_;
    TestSupport::RecordedSleeps sleeps_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<WPARAM> messages_;
    int opens_ = 0;
    int failingOpens_ = 0; // of the opens after the first
    int failedOpens_ = 0;
    int failingPolls_ = 0;
    int invalidPolls_ = 0; // waits that find the socket no longer valid
};

TEST_F(DeviceChangeTest, UeventsLostToAnOverrunMakeTheWindowsListDevicesAgain)
{
    {
        YenoPlatform::DeviceChangeMonitor monitor;
        ASSERT_TRUE(monitor.Active());
        Send("errno=" + std::to_string(ENOBUFS));
        Send(DeviceAdded);
        EXPECT_TRUE(WaitUntil([&] { return messages_.size() >= 2; }));
    }
    EXPECT_EQ(Messages(), (std::vector<WPARAM>{DBT_DEVNODES_CHANGED, DBT_DEVICEARRIVAL}));
    EXPECT_TRUE(sleeps_.Pauses().empty());
    EXPECT_EQ(opens_, 1);
}

// A socket that fails is opened again after a pause, for as long as it
// takes; what happened in between is unknown, so the windows list their
// devices again, and the monitor goes on reading.
TEST_F(DeviceChangeTest, AFailedSocketIsOpenedAgainAfterAPause)
{
    struct Case
    {
        const char* name;
        int failingPolls;
        int invalidPolls;
        bool failingReceive;
        int failingOpens;
    };
    const Case cases[] = {
        {"the wait fails", 1, 0, false, 0},
        {"the wait finds the socket no longer valid", 0, 1, false, 0},
        {"a receive fails", 0, 0, true, 0},
        {"the socket cannot be opened again at once", 0, 0, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(mutex_);
            messages_.clear();
            opens_ = failedOpens_ = 0;
            failingOpens_ = c.failingOpens;
            failingPolls_ = c.failingPolls;
            invalidPolls_ = c.invalidPolls;
        }
        TestSupport::RecordedSleeps sleeps;
        {
            YenoPlatform::DeviceChangeMonitor monitor;
            ASSERT_TRUE(monitor.Active());
            if (c.failingReceive) Send("errno=" + std::to_string(EIO));
            Send(DeviceAdded);
            EXPECT_TRUE(WaitUntil([&] { return messages_.size() >= 2; }));
        }
        EXPECT_EQ(Messages(), (std::vector<WPARAM>{DBT_DEVNODES_CHANGED, DBT_DEVICEARRIVAL}));
        EXPECT_EQ(sleeps.Pauses(),
                  std::vector<DWORD>(1 + c.failingOpens, YenoPlatform::UeventRetryPause));
        EXPECT_EQ(opens_, 2 + c.failingOpens);
    }
}

TEST_F(DeviceChangeTest, AMonitorWaitingToOpenItsSocketAgainStopsAtOnce)
{
    failingOpens_ = INT_MAX;
    {
        YenoPlatform::DeviceChangeMonitor monitor;
        Send("errno=" + std::to_string(EIO));
        EXPECT_TRUE(WaitUntil([&] { return failedOpens_ >= 3; }));
    }
    EXPECT_TRUE(Messages().empty());
}

} // namespace
