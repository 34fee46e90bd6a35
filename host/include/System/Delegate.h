// Delegates and events. A delegate is an object that calls one function;
// an Event holds the invocation list of an event or of a multicast
// delegate field, with add (+=), remove (-=) and the null test.
#pragma once

#include "YenoHost/Export.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "System/Object.h"

namespace System {

template <typename Signature> class Delegate;

// System.Delegate of one signature. Two handles to the same delegate object
// are the same delegate; that identity is what removal compares.
template <typename Result, typename... Arguments>
class YENO_API Delegate<Result(Arguments...)> : public Object
{
public:
    using Function = std::function<Result(Arguments...)>;

    explicit Delegate(Function function) : function_(std::move(function)) {}

    Result Invoke(Arguments... arguments) const
    {
        return function_(std::forward<Arguments>(arguments)...);
    }
    Result operator()(Arguments... arguments) const
    {
        return function_(std::forward<Arguments>(arguments)...);
    }

private:
    Function function_;
};

// The invocation list of an event (or of a delegate field such as a
// callback the host sets). Raising takes a snapshot of the list, so
// handlers may be added or removed on other threads meanwhile, and a
// handler runs without any lock held.
template <typename DelegateType> class YENO_API Event
{
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Event& operator+=(const Ref<DelegateType>& handler)
    {
        if (!handler) return *this;
        std::lock_guard lock(mutex_);
        handlers_.push_back(handler);
        return *this;
    }

    // Removes the last occurrence of the handler, as .NET does.
    Event& operator-=(const Ref<DelegateType>& handler)
    {
        std::lock_guard lock(mutex_);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == handler) {
                handlers_.erase(std::next(it).base());
                break;
            }
        }
        return *this;
    }

    // Assignment of a delegate field: one handler, or none for null.
    Event& operator=(const Ref<DelegateType>& handler)
    {
        std::lock_guard lock(mutex_);
        handlers_.clear();
        if (handler) handlers_.push_back(handler);
        return *this;
    }

    // The null test of a delegate field.
    explicit operator bool() const
    {
        std::lock_guard lock(mutex_);
        return !handlers_.empty();
    }

    // Calls every handler in the order in which they were added; a
    // handler's exception ends the call.
    template <typename... Arguments> void operator()(Arguments&&... arguments) const
    {
        std::vector<Ref<DelegateType>> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        for (auto& handler : handlers) handler->Invoke(arguments...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<Ref<DelegateType>> handlers_;
};

} // namespace System
