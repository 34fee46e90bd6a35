#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "YenoCommonNative/Delegate.h"
#include "YenoCommonNative/Event.h"
#include "YenoCommonNative/ScopeGuard.h"
#include "YenoCommonNative/Uncopyable.h"

using namespace YenoCommonNative;

namespace {

static_assert(!std::is_copy_constructible_v<Uncopyable>);
static_assert(!std::is_copy_assignable_v<Uncopyable>);

TEST(Event, SignalFromAnotherThreadReleasesTheWait)
{
    Event event;
    Event copy(event);
    std::thread worker([copy]() mutable { copy.SetEvent(); });
    EXPECT_EQ(event.Wait(), 0);
    worker.join();
}

TEST(Event, CopyOutlivesTheCreator)
{
    auto* creator = new Event;
    Event copy(*creator);
    delete creator;
    copy.SetEvent();
    EXPECT_EQ(copy.Wait(), 0);
    copy.ResetEvent();
}

TEST(ScopeGuard, RunsOnceOnExceptionAndNotWhenDismissed)
{
    int runs = 0;
    try {
        ScopeGuard guard = MakeScopeGuard([&runs] { ++runs; });
        throw std::runtime_error("pass aborted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(runs, 1);
    {
        ScopeGuard guard = MakeScopeGuard([&runs] { ++runs; });
        guard->Dismiss();
    }
    EXPECT_EQ(runs, 1);
}

struct Listener
{
    std::vector<std::string>* calls;
    std::string name;
    bool throws = false;
    void OnEvent(int value)
    {
        calls->push_back(name + std::to_string(value));
        if (throws) throw std::runtime_error(name);
    }
    void OnOther(int value) { calls->push_back(name + "other" + std::to_string(value)); }
};

std::vector<int>* plainCalls = nullptr;
void PlainListener(int value)
{
    plainCalls->push_back(value);
}

TEST(Delegate, SameTargetIsAddedOnce)
{
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    Delegate<void, int> delegate;
    delegate += make_delegate_func(&a, &Listener::OnEvent);
    delegate += make_delegate_func(&a, &Listener::OnEvent); // same object and member
    delegate += make_delegate_func(&a, &Listener::OnOther); // another member
    delegate += make_delegate_func(&b, &Listener::OnEvent); // another object
    std::vector<int> plain;
    plainCalls = &plain;
    delegate += make_delegate_funcS(&PlainListener);
    delegate += make_delegate_funcS(&PlainListener);
    delegate(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "aother7", "b7"}));
    EXPECT_EQ(plain, std::vector<int>{7});
}

TEST(Delegate, MemberAndPlainListenersAreNeverTheSame)
{
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    auto member = make_delegate_func(&a, &Listener::OnEvent);
    auto plain = make_delegate_funcS(&PlainListener);
    EXPECT_FALSE(member->IsSame(plain));
    EXPECT_FALSE(plain->IsSame(member));
}

TEST(Delegate, CallsInOrderAndStopsAtAThrowingListener)
{
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b", true}, c{&calls, "c"};
    Delegate<void, int> delegate;
    delegate(1); // empty: nothing happens
    delegate += make_delegate_func(&a, &Listener::OnEvent);
    delegate += make_delegate_func(&b, &Listener::OnEvent);
    delegate += make_delegate_func(&c, &Listener::OnEvent);
    EXPECT_THROW(delegate(2), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
}

struct Adder
{
    Delegate<void, int>* delegate;
    Listener* late;
    void OnEvent(int) { *delegate += make_delegate_func(late, &Listener::OnEvent); }
};

TEST(Delegate, ListenerAddedDuringAPassIsCalledInThatPass)
{
    std::vector<std::string> calls;
    Listener late{&calls, "late"};
    Delegate<void, int> delegate;
    Adder adder{&delegate, &late};
    delegate += make_delegate_func(&adder, &Adder::OnEvent);
    delegate(3);
    EXPECT_EQ(calls, std::vector<std::string>{"late3"});
}

struct Owner
{
    std::unique_ptr<Delegate<void, int>> delegate = std::make_unique<Delegate<void, int>>();
    void OnEvent(int) { delegate.reset(); }
};

TEST(Delegate, AListenerThatDestroysTheListEndsThePassSafely)
{
    std::vector<std::string> calls;
    Listener first{&calls, "first"}, after{&calls, "after"};
    Owner owner;
    *owner.delegate += make_delegate_func(&first, &Listener::OnEvent);
    *owner.delegate += make_delegate_func(&owner, &Owner::OnEvent);
    *owner.delegate += make_delegate_func(&after, &Listener::OnEvent);
    Delegate<void, int>* list = owner.delegate.get();
    (*list)(4);
    EXPECT_EQ(owner.delegate, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"first4"});
}

} // namespace
