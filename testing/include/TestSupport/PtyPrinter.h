#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace TestSupport {

// A stand-in printer on a pseudo-terminal in raw mode. The terminal's
// device is linked at `node` (the lp node of a fixture device root), so the
// code under test opens and talks to it as to the printer-class device. A
// thread of its own reads everything the host writes, keeps it, and answers
// requests through handlers; each reply reaches the host as one read.
//
// What it answers out of the box: the initialise command (1B 40 1B 40, also
// inside a wrap frame) with a status reply, "ready" unless SetStatus says
// otherwise. Other requests are answered by handlers that a test adds; a
// byte that no handler claims is dropped.
class PtyPrinter
{
public:
    using Bytes = std::vector<std::uint8_t>;
    // Looks at the front of what the host sent that is not consumed yet.
    // Returns std::nullopt when this is not a request the handler knows, 0
    // when it is but more bytes must come first, or the number of bytes the
    // request took (the handler then appends its replies, if any).
    using RequestHandler = std::function<std::optional<std::size_t>(
        std::span<const std::uint8_t> pending, std::vector<Bytes>& replies)>;

    static constexpr std::uint8_t StatusHeader[10] = {'@', 'B', 'D', 'C',  ' ',
                                                      'S', 'T', '2', '\r', '\n'};

    // "@BDC ST2\r\n", the payload, 3B 0C.
    static Bytes StatusReply(const Bytes& payload)
    {
        Bytes reply;
        reply.reserve(sizeof StatusHeader + payload.size() + 2);
        for (std::uint8_t byte : StatusHeader) reply.push_back(byte);
        for (std::uint8_t byte : payload) reply.push_back(byte);
        reply.push_back(0x3B);
        reply.push_back(0x0C);
        return reply;
    }
    static Bytes ReadyPayload() { return {0x03, 0x00, 0x01, 0x01, 0x04}; }
    static Bytes BusyPayload() { return {0x03, 0x00, 0x01, 0x01, 0x02}; }

    // A handler for one fixed request that answers with fixed replies.
    static RequestHandler Answer(Bytes request, std::vector<Bytes> replies)
    {
        return [request = std::move(request), replies = std::move(replies)](
                   std::span<const std::uint8_t> pending,
                   std::vector<Bytes>& out) -> std::optional<std::size_t> {
            const auto matched = MatchFront(pending, request);
            if (matched && *matched > 0) out.insert(out.end(), replies.begin(), replies.end());
            return matched;
        };
    }

    // 0 when pending is a proper prefix of the pattern, the pattern's length
    // when pending starts with it, std::nullopt otherwise.
    static std::optional<std::size_t> MatchFront(std::span<const std::uint8_t> pending,
                                                 const Bytes& pattern)
    {
        const std::size_t n = std::min(pending.size(), pattern.size());
        if (!std::equal(pattern.begin(), pattern.begin() + n, pending.begin())) return std::nullopt;
        return n < pattern.size() ? 0 : pattern.size();
    }

    explicit PtyPrinter(const std::filesystem::path& node) : node_(node)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) Fail("posix_openpt");
        char name[128] = {};
        if (ptsname_r(master_, name, sizeof name) != 0) Fail("ptsname_r");
        // Holding the terminal open ourselves keeps the host's close from
        // hanging it up, and lets us see what the host has not read yet.
        slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) Fail("open pts");
        termios raw{};
        if (tcgetattr(slave_, &raw) != 0) Fail("tcgetattr");
        cfmakeraw(&raw);
        if (tcsetattr(slave_, TCSANOW, &raw) != 0) Fail("tcsetattr");
        if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) Fail("pipe2");
        std::filesystem::create_directories(node_.parent_path());
        std::filesystem::remove(node_);
        std::filesystem::create_symlink(name, node_);

        AddRequestHandler([this](std::span<const std::uint8_t> pending,
                                 std::vector<Bytes>& replies) -> std::optional<std::size_t> {
            const auto matched = MatchFront(pending, {0x1B, 0x40, 0x1B, 0x40});
            if (matched && *matched > 0) {
                std::lock_guard lock(mutex_);
                if (status_) replies.push_back(StatusReply(*status_));
            }
            return matched;
        });
        thread_ = std::thread([this] {
            // A handler that throws ends the answering, not the process:
            // the test then sees no reply.
            try {
                Run();
            } catch (...) {
            }
        });
    }

    ~PtyPrinter()
    {
        Stop();
        std::error_code ignored;
        std::filesystem::remove(node_, ignored);
        for (int fd : {master_, slave_, wake_[0], wake_[1]}) {
            if (fd >= 0) close(fd);
        }
    }
    PtyPrinter(const PtyPrinter&) = delete;
    PtyPrinter& operator=(const PtyPrinter&) = delete;

    // The handler is tried before those added earlier.
    void AddRequestHandler(RequestHandler handler)
    {
        std::lock_guard lock(mutex_);
        handlers_.insert(handlers_.begin(), std::move(handler));
    }

    // The payload of the status reply that answers the initialise command;
    // std::nullopt: no answer.
    void SetStatus(std::optional<Bytes> payload)
    {
        std::lock_guard lock(mutex_);
        status_ = std::move(payload);
    }

    // Sends a reply that no request asked for (the printer's status replies).
    void Send(Bytes reply)
    {
        {
            std::lock_guard lock(mutex_);
            outgoing_.push_back(std::move(reply));
        }
        Wake();
    }

    // The printer goes away: its side of the terminal closes, so the host's
    // next read finds the device hung up. Nothing is answered after this.
    void Unplug()
    {
        Stop();
        if (master_ >= 0) close(master_);
        master_ = -1;
        if (slave_ >= 0) close(slave_);
        slave_ = -1;
    }

    // Everything the host has written so far.
    Bytes Received() const
    {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Forgets what the host has written so far, so that a stand answering
    // for a long time (a fuzz run) does not keep all of it.
    void ClearReceived()
    {
        std::lock_guard lock(mutex_);
        received_.clear();
    }

    // Waits (at most `limit`) until the host has written `count` bytes in
    // all; the writes are in the terminal before the host's call returns, but
    // our thread reads them a moment later.
    bool WaitForReceived(std::size_t count,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return received_.size() >= count; });
    }

    // Waits (at most `limit`) until every reply queued so far has been read
    // by the host.
    bool WaitForRepliesTaken(std::chrono::milliseconds limit = std::chrono::seconds(10)) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return outgoing_.empty() && !inFlight_; });
    }

private:
    [[noreturn]] static void Fail(const char* what)
    {
        throw std::system_error(errno, std::generic_category(), what);
    }

    void Stop()
    {
        stop_ = true;
        Wake();
        if (thread_.joinable()) thread_.join();
    }

    void Wake()
    {
        const char byte = 1;
        (void)!write(wake_[1], &byte, 1);
    }

    void Run()
    {
        using Clock = std::chrono::steady_clock;
        // A reply counts as taken when the host has read it, when the host
        // writes again (it reads each reply before its next request), or,
        // if we never saw it waiting, a moment after it was written.
        constexpr auto unseenTaken = std::chrono::milliseconds(50);
        bool seen = false;
        Clock::time_point sentAt{};
        std::vector<std::uint8_t> chunk(65536);

        while (!stop_) {
            bool waiting;
            {
                std::lock_guard lock(mutex_);
                waiting = inFlight_ || !outgoing_.empty();
            }
            pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(fds, 2, waiting ? 1 : -1) < 0 && errno != EINTR) return;
            if (fds[1].revents & POLLIN) {
                char drain[64];
                while (read(wake_[0], drain, sizeof drain) > 0) {
                }
            }
            if (fds[0].revents & POLLIN) {
                const ssize_t count = read(master_, chunk.data(), chunk.size());
                if (count > 0) {
                    Take(std::span<const std::uint8_t>(chunk.data(),
                                                       static_cast<std::size_t>(count)));
                }
            }

            std::unique_lock lock(mutex_);
            if (inFlight_) {
                int unread = 0;
                ioctl(slave_, FIONREAD, &unread);
                if (unread > 0) seen = true;
                if (unread == 0 && (seen || hostWrote_ || Clock::now() - sentAt >= unseenTaken)) {
                    inFlight_ = false;
                    changed_.notify_all();
                }
            }
            hostWrote_ = false;
            if (!inFlight_ && !outgoing_.empty()) {
                Bytes reply = std::move(outgoing_.front());
                outgoing_.pop_front();
                lock.unlock();
                const bool written = WriteAll(reply);
                lock.lock();
                inFlight_ = written;
                seen = false;
                sentAt = Clock::now();
                changed_.notify_all();
            }
        }
    }

    bool WriteAll(const Bytes& reply)
    {
        std::size_t done = 0;
        while (done < reply.size()) {
            const ssize_t count = write(master_, reply.data() + done, reply.size() - done);
            if (count < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += static_cast<std::size_t>(count);
        }
        return true;
    }

    // Keeps what the host wrote and answers every complete request in it.
    void Take(std::span<const std::uint8_t> bytes)
    {
        std::vector<RequestHandler> handlers;
        {
            std::lock_guard lock(mutex_);
            received_.insert(received_.end(), bytes.begin(), bytes.end());
            hostWrote_ = true;
            handlers = handlers_;
            changed_.notify_all();
        }
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());

        std::vector<Bytes> replies;
        std::size_t front = 0;
        while (front < pending_.size()) {
            const std::span<const std::uint8_t> rest(pending_.data() + front,
                                                     pending_.size() - front);
            std::size_t taken = 0;
            bool incomplete = false;
            for (const RequestHandler& handler : handlers) {
                const std::optional<std::size_t> answer = handler(rest, replies);
                if (!answer) continue;
                if (*answer == 0) {
                    incomplete = true;
                    continue;
                }
                taken = *answer;
                break;
            }
            if (taken > 0) {
                front += taken;
            } else if (incomplete) {
                break;
            } else {
                ++front; // a byte no handler claims
            }
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(front));

        if (!replies.empty()) {
            std::lock_guard lock(mutex_);
            for (Bytes& reply : replies) outgoing_.push_back(std::move(reply));
        }
    }

    std::filesystem::path node_;
    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RequestHandler> handlers_;
    std::optional<Bytes> status_ = ReadyPayload();
    std::deque<Bytes> outgoing_;
    bool inFlight_ = false;
    bool hostWrote_ = false;
    Bytes received_;

    // Only the thread touches these.
    Bytes pending_;

    std::thread thread_;
};

} // namespace TestSupport
