// Keeps an instrument library's event thread away from a binding that is
// being destroyed, and keeps a binding whole while it is in use on a thread.
#pragma once

#include <functional>

namespace YenoCalibration {

// The registrations that bindings made with their SDKs, and the deliveries
// under way for each. The SDK keeps calling its handler for as long as it
// likes (the simulated instrument for the life of the process), so a handler
// only reaches a binding whose registration is still here, and a binding
// that withdraws waits until the deliveries of other threads have left it.
//
// A registration is known by a context of its own, never by the binding's
// address: a binding made later may live at the same address, and an old
// handler that still holds that address must not reach it.
class SdkCallbackGate
{
public:
    // Lets deliveries to `target` through from now on; returns the context
    // to hand to the SDK with the handler. No two registrations of the
    // process get the same context.
    static void* Register(void* target);
    // Stops further deliveries for `context` and waits until those of other
    // threads have ended. One running on the calling thread (a listener
    // destroying the binding from inside an event) is not waited for.
    static void Withdraw(const void* context);

    // When a delivery or a binding operation is on the calling thread's
    // stack, keeps `release` until the outermost of them has ended and
    // returns true: the objects they are still using must not go before
    // them. Otherwise returns false and leaves the release to the caller.
    static bool DeferToEndOfUse(std::function<void()> release);

    // One operation of a binding on the calling thread, for as long as the
    // object lives. A listener that the operation's events reach (on this
    // same thread) may release the binding; the release waits for this.
    class Operation
    {
    public:
        Operation();
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
    };

    // One delivery: true when `context` is registered; it then counts as
    // under way until the object goes.
    explicit SdkCallbackGate(const void* context);
    ~SdkCallbackGate();
    SdkCallbackGate(const SdkCallbackGate&) = delete;
    SdkCallbackGate& operator=(const SdkCallbackGate&) = delete;

    explicit operator bool() const { return target_ != nullptr; }
    // The object registered with the context; null when the delivery was
    // refused.
    void* Target() const { return target_; }

private:
    const void* context_;
    void* target_;
};

} // namespace YenoCalibration
