#include "SdkCallbackGate.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace YenoCalibration {

namespace {

struct Entry
{
    void* target = nullptr;
    bool registered = false;
    int underWay = 0;
    // Withdrawals waiting on this entry; it stays while one is.
    int waiting = 0;
};

struct Registry
{
    // Guards the entries and the count; never held while a delivery runs or
    // a release is carried out.
    std::mutex mutex;
    // Told whenever a delivery ends, for the withdrawals that wait on it.
    std::condition_variable changed;
    std::map<const void*, Entry> entries;
    // Contexts are numbers counted up from 1, never an address.
    std::uintptr_t lastContext = 0;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// The deliveries under way on this thread, innermost last.
thread_local std::vector<const void*> deliveringHere;
// The binding operations under way on this thread.
thread_local int operationsHere = 0;
// What goes once the outermost delivery or operation on this thread has
// ended.
thread_local std::vector<std::function<void()>> releasedAfterUse;

bool InUseHere()
{
    return !deliveringHere.empty() || operationsHere > 0;
}

// Runs what was kept for the end of use, once nothing on this thread uses
// a binding any more. A release may itself defer further releases.
void ReleaseAfterUse()
{
    if (InUseHere()) return;
    while (!releasedAfterUse.empty()) {
        std::vector<std::function<void()>> releases;
        releases.swap(releasedAfterUse);
        for (auto& release : releases) {
            try {
                release();
            } catch (...) {
                // A release runs from a destructor: nothing may leave it.
            }
        }
    }
}

} // namespace

void* SdkCallbackGate::Register(void* target)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    void* context = reinterpret_cast<void*>(++registry.lastContext);
    Entry& entry = registry.entries[context];
    entry.target = target;
    entry.registered = true;
    return context;
}

void SdkCallbackGate::Withdraw(const void* context)
{
    Registry& registry = TheRegistry();
    const auto own =
        static_cast<int>(std::count(deliveringHere.begin(), deliveringHere.end(), context));
    std::unique_lock lock(registry.mutex);
    const auto found = registry.entries.find(context);
    if (found == registry.entries.end()) return;
    Entry& entry = found->second;
    entry.registered = false;
    ++entry.waiting;
    registry.changed.wait(lock, [&] { return entry.underWay <= own; });
    --entry.waiting;
    if (entry.underWay == 0 && entry.waiting == 0) registry.entries.erase(found);
}

bool SdkCallbackGate::DeferToEndOfUse(std::function<void()> release)
{
    if (!InUseHere()) return false;
    releasedAfterUse.push_back(std::move(release));
    return true;
}

SdkCallbackGate::Operation::Operation()
{
    ++operationsHere;
}

SdkCallbackGate::Operation::~Operation()
{
    --operationsHere;
    ReleaseAfterUse();
}

SdkCallbackGate::SdkCallbackGate(const void* context) : context_(context), target_(nullptr)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.entries.find(context);
    if (found == registry.entries.end() || !found->second.registered) return;
    ++found->second.underWay;
    target_ = found->second.target;
    deliveringHere.push_back(context);
}

SdkCallbackGate::~SdkCallbackGate()
{
    if (target_ == nullptr) return;
    deliveringHere.pop_back();
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        const auto found = registry.entries.find(context_);
        if (found != registry.entries.end()) {
            Entry& entry = found->second;
            if (--entry.underWay == 0 && !entry.registered && entry.waiting == 0) {
                registry.entries.erase(found);
            }
            registry.changed.notify_all();
        }
    }
    // Outside the lock: a release withdraws its own binding, which waits here.
    ReleaseAfterUse();
}

} // namespace YenoCalibration
