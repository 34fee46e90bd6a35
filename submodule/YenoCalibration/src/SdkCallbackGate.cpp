#include "SdkCallbackGate.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace YenoCalibration {

namespace {

struct Entry
{
    bool registered = false;
    int underWay = 0;
    // Withdrawals waiting on this entry; it stays while one is.
    int waiting = 0;
};

struct Registry
{
    std::mutex mutex;
    std::condition_variable changed;
    std::map<const void*, Entry> entries;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// The deliveries under way on this thread, innermost last.
thread_local std::vector<const void*> deliveringHere;
// What goes once the outermost delivery on this thread has ended.
thread_local std::vector<std::function<void()>> releasedAfterDelivery;

} // namespace

void SdkCallbackGate::Register(const void* context)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.entries[context].registered = true;
}

void SdkCallbackGate::Withdraw(const void* context)
{
    Registry& registry = TheRegistry();
    const auto own = static_cast<int>(std::count(deliveringHere.begin(), deliveringHere.end(), context));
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

bool SdkCallbackGate::DeferToEndOfDelivery(std::function<void()> release)
{
    if (deliveringHere.empty()) return false;
    releasedAfterDelivery.push_back(std::move(release));
    return true;
}

SdkCallbackGate::SdkCallbackGate(const void* context) : context_(context), entered_(false)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.entries.find(context);
    if (found == registry.entries.end() || !found->second.registered) return;
    ++found->second.underWay;
    entered_ = true;
    deliveringHere.push_back(context);
}

SdkCallbackGate::~SdkCallbackGate()
{
    if (!entered_) return;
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
    if (!deliveringHere.empty()) return;
    while (!releasedAfterDelivery.empty()) {
        std::vector<std::function<void()>> releases;
        releases.swap(releasedAfterDelivery);
        for (auto& release : releases) {
            try {
                release();
            } catch (...) {
                // Nothing may leave the instrument's thread.
            }
        }
    }
}

} // namespace YenoCalibration
