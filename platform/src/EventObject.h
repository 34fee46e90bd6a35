// The object behind an event handle.
//
// An auto-reset event hands each signal to exactly one waiting thread: a
// signal that finds threads waiting releases one of them at once and leaves
// the event not signalled, so two signals release two waiters even when
// neither has woken yet. A signal that finds nobody waiting keeps the event
// signalled for the next wait; signals do not add up beyond that. A
// manual-reset event releases every thread that waits while it is set, and
// also those that were waiting when it was set and then reset before they
// woke.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "KernelObject.h"
#include "win32/Types.h"

namespace YenoPlatform {

class EventObject : public KernelObject
{
public:
    EventObject(bool manualReset, bool signalled);

    void Set();
    void Reset();
    DWORD Wait(DWORD milliseconds);

    // Threads inside Wait that no signal has released yet.
    std::size_t WaitingThreads();

private:
    const bool manualReset_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_;
    // Threads waiting without a release.
    std::size_t waiting_ = 0;
    // Auto-reset: releases handed out that their threads have not yet taken.
    std::size_t released_ = 0;
    // Manual reset: counts the signals, so that a thread that was waiting
    // when the event was set wakes even if it was reset in between.
    std::uint64_t generation_ = 0;
};

} // namespace YenoPlatform
