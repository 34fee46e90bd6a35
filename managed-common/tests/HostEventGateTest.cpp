#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "HostEventGate.h"
#include "System/Windows/Threading/Dispatcher.h"
#include "TestSupport/SimulatedInput.h"

using System::Windows::Threading::Dispatcher;
using YenoCommonCLI::HostEventGate;

namespace {

bool Admits(HostEventGate& gate)
{
    const HostEventGate::Delivery delivery(gate);
    return static_cast<bool>(delivery);
}

TEST(HostEventGateTest, SuspensionsEndWithTheirResumesAndAClosureNever)
{
    HostEventGate gate;
    EXPECT_TRUE(Admits(gate));
    EXPECT_FALSE(gate.IsClosed());

    EXPECT_FALSE(gate.Suspend());
    EXPECT_FALSE(gate.Suspend());
    gate.Resume();
    EXPECT_TRUE(gate.IsClosed());
    EXPECT_FALSE(Admits(gate));
    gate.Resume();
    EXPECT_FALSE(gate.IsClosed());
    EXPECT_TRUE(Admits(gate));

    EXPECT_FALSE(gate.Suspend());
    EXPECT_FALSE(gate.Close());
    gate.Resume();
    EXPECT_TRUE(gate.IsClosed());
    EXPECT_FALSE(Admits(gate));
}

// A delivery on another thread that hands work to the closing thread and
// waits for it before it ends, as a host handler does with Dispatcher.Invoke.
class HandingOnDelivery
{
public:
    HandingOnDelivery(HostEventGate& gate, std::vector<std::string> failures)
        : dispatcher_(Dispatcher::CurrentDispatcher()),
          thread_([this, &gate, failures = std::move(failures)] { Deliver(gate, failures); })
    {
    }
    ~HandingOnDelivery() { thread_.join(); }

    bool WaitUntilInside()
    {
        return TestSupport::WaitUntil(mutex_, changed_, [this] { return inside_; });
    }
    bool Ended()
    {
        std::lock_guard lock(mutex_);
        return ended_;
    }

private:
    void Deliver(HostEventGate& gate, const std::vector<std::string>& failures)
    {
        {
            const HostEventGate::Delivery delivery(gate);
            Set(inside_);
            for (const auto& failure : failures) {
                dispatcher_->BeginInvoke([failure] { throw std::runtime_error(failure); });
            }
            dispatcher_->BeginInvoke([this] { Set(ran_); });
            TestSupport::WaitUntil(mutex_, changed_, [this] { return ran_; });
            Set(ended_);
        }
    }
    void Set(bool& flag)
    {
        {
            std::lock_guard lock(mutex_);
            flag = true;
        }
        changed_.notify_all();
    }

    System::Ref<Dispatcher> dispatcher_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool inside_ = false, ran_ = false, ended_ = false;
    std::thread thread_;
};

TEST(HostEventGateTest, ClosingWaitsForAnotherThreadsDeliveryAndRunsTheWorkItHandsOn)
{
    for (const bool suspend : {false, true}) {
        HostEventGate gate;
        HandingOnDelivery delivery(gate, {});
        ASSERT_TRUE(delivery.WaitUntilInside());
        EXPECT_FALSE(suspend ? gate.Suspend() : gate.Close());
        EXPECT_TRUE(delivery.Ended()) << "suspend " << suspend;
    }
}

TEST(HostEventGateTest, ClosingReturnsTheFirstFailureOfTheWorkRunMeanwhile)
{
    HostEventGate gate;
    HandingOnDelivery delivery(gate, {"first", "second"});
    ASSERT_TRUE(delivery.WaitUntilInside());
    const std::exception_ptr error = gate.Close();
    EXPECT_TRUE(delivery.Ended());
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
}

// Threads that each close the gate from inside a delivery of their own, as
// a handler that disposes of its object does.
class ClosingFromInside
{
public:
    explicit ClosingFromInside(int count) : closers_(static_cast<std::size_t>(count))
    {
        for (auto& closer : closers_) threads_.emplace_back([this, &closer] { Close(closer); });
    }
    ~ClosingFromInside()
    {
        for (auto& thread : threads_) thread.join();
    }

    bool AllClose()
    {
        if (!TestSupport::WaitUntil(mutex_, changed_,
                                    [this] { return inside_ == closers_.size(); }))
            return false;
        if (TestSupport::WaitUntil(mutex_, changed_, [this] { return closed_ == closers_.size(); }))
            return true;
        // They wait for deliveries that only they can end: end those from
        // inside the waits, so that the threads can be joined.
        for (auto& closer : closers_) {
            closer.dispatcher->BeginInvoke([&closer] { closer.delivery.reset(); });
        }
        return false;
    }

private:
    struct Closer
    {
        System::Ref<Dispatcher> dispatcher;
        std::optional<HostEventGate::Delivery> delivery;
    };

    void Close(Closer& closer)
    {
        closer.dispatcher = Dispatcher::CurrentDispatcher();
        closer.delivery.emplace(gate_);
        {
            std::lock_guard lock(mutex_);
            ++inside_;
        }
        changed_.notify_all();
        TestSupport::WaitUntil(mutex_, changed_, [this] { return inside_ == closers_.size(); });
        (void)gate_.Close();
        {
            std::lock_guard lock(mutex_);
            ++closed_;
        }
        changed_.notify_all();
        closer.delivery.reset();
    }

    HostEventGate gate_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t inside_ = 0, closed_ = 0;
    std::vector<Closer> closers_;
    std::vector<std::thread> threads_;
};

TEST(HostEventGateTest, AClosingThreadWaitsNeitherForItselfNorForAnotherClosingOne)
{
    // One closer: its own delivery is under way below it. Two: each would
    // wait for the other's.
    for (const int closers : {1, 2}) {
        ClosingFromInside closing(closers);
        EXPECT_TRUE(closing.AllClose()) << closers << " closers";
    }
}

} // namespace
