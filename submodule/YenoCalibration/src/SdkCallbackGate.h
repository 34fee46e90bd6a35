// Keeps an instrument library's event thread away from a binding that is
// being destroyed.
#pragma once

#include <functional>

namespace YenoCalibration {

// The context pointers that a binding registered with its SDK, and the
// deliveries under way for each. The SDK keeps calling its handler for as
// long as it likes (the simulated instrument for the life of the process),
// so a handler only reaches a binding that is still registered here, and a
// binding that withdraws waits until the deliveries of other threads have
// left it.
class SdkCallbackGate
{
public:
    // Lets deliveries to `context` through from now on.
    static void Register(const void* context);
    // Stops further deliveries and waits until those of other threads have
    // ended. One running on the calling thread (a listener destroying the
    // binding from inside an event) is not waited for.
    static void Withdraw(const void* context);

    // When the calling thread is delivering an event, keeps `release` until
    // the outermost delivery on this thread has ended and returns true: the
    // objects that delivery is still using must not go before it. Otherwise
    // returns false and leaves the release to the caller.
    static bool DeferToEndOfDelivery(std::function<void()> release);

    // One delivery: true when `context` is registered; it then counts as
    // under way until the object goes.
    explicit SdkCallbackGate(const void* context);
    ~SdkCallbackGate();
    SdkCallbackGate(const SdkCallbackGate&) = delete;
    SdkCallbackGate& operator=(const SdkCallbackGate&) = delete;

    explicit operator bool() const { return entered_; }

private:
    const void* context_;
    bool entered_;
};

} // namespace YenoCalibration
