#pragma once

#include <memory>

namespace YenoCommonNative {

// A shareable auto-reset event: copies share one handle, which the last copy
// closes. One thread waits, another signals when its work is done.
class Event
{
public:
    Event();
    Event(const Event& other) = default;
    Event& operator=(const Event& other) = default;

    void SetEvent();
    void ResetEvent();
    // 0 when the event was signalled, 2 when the wait failed.
    int Wait();

private:
    std::shared_ptr<void> handle_;
};

} // namespace YenoCommonNative
