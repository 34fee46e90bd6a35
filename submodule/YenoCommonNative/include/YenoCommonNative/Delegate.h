#pragma once

#include <list>
#include <memory>
#include <mutex>

namespace YenoCommonNative {

// One listener of a Delegate.
template <typename R, typename A> class DelegateFuncBase
{
public:
    virtual ~DelegateFuncBase() = default;
    virtual R Run(const A& argument) = 0;
    // True when `other` would deliver to the same target.
    virtual bool IsSame(const std::shared_ptr<DelegateFuncBase>& other) = 0;
};

// A member function of an object that the listener does not own.
template <typename T, typename R, typename A> class DelegateFunc : public DelegateFuncBase<R, A>
{
public:
    using Member = R (T::*)(A);

    DelegateFunc(Member member, T* object) : member_(member), object_(object) {}

    R Run(const A& argument) override { return (object_->*member_)(argument); }

    bool IsSame(const std::shared_ptr<DelegateFuncBase<R, A>>& other) override
    {
        auto same = std::dynamic_pointer_cast<DelegateFunc>(other);
        return same && same->member_ == member_ && same->object_ == object_;
    }

private:
    Member member_;
    T* object_;
};

// A plain function with C linkage conventions, e.g. one the host made from a
// managed delegate; it must stay valid while it is registered.
template <typename R, typename A> class DelegateFuncS : public DelegateFuncBase<R, A>
{
public:
    using Function = R (*)(A);

    explicit DelegateFuncS(Function function) : function_(function) {}

    R Run(const A& argument) override { return function_(argument); }

    bool IsSame(const std::shared_ptr<DelegateFuncBase<R, A>>& other) override
    {
        auto same = std::dynamic_pointer_cast<DelegateFuncS>(other);
        return same && same->function_ == function_;
    }

private:
    Function function_;
};

// A list of listeners, all called in the order in which they were added.
// There is no removal. A listener may be added on one thread while another
// thread calls the list: the list itself is guarded, but the guard is never
// held while a listener runs, so a listener may add listeners or call the
// list again.
template <typename R, typename A> class Delegate
{
public:
    using Listener = std::shared_ptr<DelegateFuncBase<R, A>>;

    Delegate() = default;
    // A listener may destroy the owner of the list (a host that disposes the
    // instrument from its own event): the pass under way keeps the list
    // alive and stops after that listener.
    ~Delegate()
    {
        std::lock_guard lock(state_->mutex);
        state_->alive = false;
    }
    Delegate(const Delegate&) = delete;
    Delegate& operator=(const Delegate&) = delete;

    // Calls no listener from now on; a pass under way stops after the
    // listener that is running. For an owner that goes while one of its
    // passes is still on the stack.
    void Close()
    {
        std::lock_guard lock(state_->mutex);
        state_->alive = false;
    }

    // Adds the listener unless one already in the list is the same.
    Delegate& operator+=(Listener listener)
    {
        std::lock_guard lock(state_->mutex);
        for (auto& entry : state_->listeners) {
            if (entry->IsSame(listener)) return *this;
        }
        state_->listeners.push_back(std::move(listener));
        return *this;
    }

    // Calls every listener; one that a listener adds during the pass is
    // called in the same pass. A listener's exception ends the pass.
    void operator()(const A& argument)
    {
        std::shared_ptr<State> state = state_;
        // Entries are never removed, so an iterator stays valid; only the
        // step to the next entry reads what an addition writes.
        std::unique_lock lock(state->mutex);
        for (auto it = state->listeners.begin(); state->alive && it != state->listeners.end();
             ++it) {
            Listener keepAlive = *it;
            lock.unlock();
            keepAlive->Run(argument);
            lock.lock();
        }
    }

private:
    struct State
    {
        std::mutex mutex;
        std::list<Listener> listeners;
        bool alive = true;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

template <typename T, typename R, typename A>
std::shared_ptr<DelegateFuncBase<R, A>> make_delegate_func(T* object, R (T::*member)(A))
{
    return std::make_shared<DelegateFunc<T, R, A>>(member, object);
}

template <typename R, typename A>
std::shared_ptr<DelegateFuncBase<R, A>> make_delegate_funcS(R (*function)(A))
{
    return std::make_shared<DelegateFuncS<R, A>>(function);
}

} // namespace YenoCommonNative
