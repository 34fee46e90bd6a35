#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "YenoPlatform/KeyState.h"
#include "YenoPlatform/PlatformControl.h"
#include "win32/Input.h"

namespace TestSupport {

// The keyboard and mouse of the simulated instruments, for the life of the
// object: keys come from the process-local state only (never the display),
// and the pauses of the polling threads return at once and are counted, so a
// test can wait for a number of polls instead of waiting for time.
class SimulatedInput
{
public:
    SimulatedInput()
    {
        YenoPlatform::UseLocalKeyState();
        // A thread may still run the function after this object has gone.
        previous_ = YenoPlatform::SetSleepFunction([state = state_](DWORD milliseconds) {
            {
                std::lock_guard lock(state->mutex);
                ++state->pauses[milliseconds];
            }
            state->changed.notify_all();
            std::this_thread::yield();
        });
    }
    ~SimulatedInput()
    {
        YenoPlatform::SetKeyState(VK_DOWN, false);
        YenoPlatform::SetKeyState(VK_RBUTTON, false);
        YenoPlatform::SetSleepFunction(previous_);
    }
    SimulatedInput(const SimulatedInput&) = delete;
    SimulatedInput& operator=(const SimulatedInput&) = delete;

    // The instrument's button (the down-arrow key) and attach/detach (the
    // right mouse button).
    static void TapButton() { YenoPlatform::TapKey(VK_DOWN); }
    static void HoldButton(bool down) { YenoPlatform::SetKeyState(VK_DOWN, down); }
    static void TapAttach() { YenoPlatform::TapKey(VK_RBUTTON); }
    static void HoldAttach(bool down) { YenoPlatform::SetKeyState(VK_RBUTTON, down); }

    // Waits until `count` more pauses of this length have been asked for: a
    // poller that pauses `milliseconds` has polled that often since the call.
    // False when that does not happen within a bound that only a hung thread
    // reaches.
    bool WaitForPauses(DWORD milliseconds, int count)
    {
        std::unique_lock lock(state_->mutex);
        const long target = state_->pauses[milliseconds] + count;
        return state_->changed.wait_for(lock, std::chrono::seconds(20),
                                        [&] { return state_->pauses[milliseconds] >= target; });
    }

    long Pauses(DWORD milliseconds)
    {
        std::lock_guard lock(state_->mutex);
        return state_->pauses[milliseconds];
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::map<DWORD, long> pauses;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    YenoPlatform::SleepFunction previous_;
};

// Waits, with a bound that only a hung thread reaches, until `done` holds;
// `done` is checked under `mutex` whenever `changed` is notified.
inline bool WaitUntil(std::mutex& mutex, std::condition_variable& changed,
                      const std::function<bool()>& done)
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), done);
}

} // namespace TestSupport
