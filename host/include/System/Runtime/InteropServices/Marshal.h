// System.Runtime.InteropServices: handles that keep a managed object alive,
// and native function pointers that reach a delegate.
#pragma once

#include "YenoHost/Export.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <utility>

#include "System/Delegate.h"
#include "System/Exception.h"
#include "System/IntPtr.h"
#include "System/Object.h"

namespace System::Runtime::InteropServices {

// GCHandle: a normal handle that keeps its target alive until Free.
class YENO_API GCHandle
{
public:
    GCHandle() = default;
    static GCHandle Alloc(Ref<Object> target)
    {
        GCHandle handle;
        handle.target_ = std::move(target);
        return handle;
    }
    bool IsAllocated() const { return static_cast<bool>(target_); }
    const Ref<Object>& Target() const { return target_; }
    void Free() { target_.reset(); }

private:
    Ref<Object> target_;
};

namespace Detail {

// A fixed set of native entry points per signature. Each live delegate that
// was asked for a function pointer owns one slot; the slot's entry point
// calls it. A slot whose delegate has gone is given out again.
template <typename Signature> class ThunkPool;

template <typename... Arguments> class YENO_API ThunkPool<void(Arguments...)>
{
public:
    static constexpr std::size_t Size = 256;
    using DelegateType = Delegate<void(Arguments...)>;
    using Pointer = void (*)(Arguments...);

    static Pointer PointerFor(const Ref<DelegateType>& target)
    {
        auto& pool = Instance();
        std::lock_guard lock(pool.mutex_);
        std::size_t free = Size;
        for (std::size_t i = 0; i < Size; ++i) {
            auto held = pool.slots_[i].lock();
            if (held == target) return pool.entries_[i];
            if (!held && free == Size) free = i;
        }
        if (free == Size)
            throw InvalidOperationException(
                String(u"No native entry point is free for another delegate."));
        pool.slots_[free] = target;
        return pool.entries_[free];
    }

private:
    ThunkPool() : entries_(MakeEntries(std::make_index_sequence<Size>())) {}

    // Never destroyed: an instrument thread may still call an entry point
    // while the process's statics go at exit.
    static ThunkPool& Instance()
    {
        static ThunkPool* pool = new ThunkPool;
        return *pool;
    }

    template <std::size_t Index> static void Entry(Arguments... arguments)
    {
        Ref<DelegateType> target;
        {
            auto& pool = Instance();
            std::lock_guard lock(pool.mutex_);
            target = pool.slots_[Index].lock();
        }
        // A delegate that has been collected is not called.
        if (target) target->Invoke(arguments...);
    }

    template <std::size_t... Indices>
    static std::array<Pointer, Size> MakeEntries(std::index_sequence<Indices...>)
    {
        return {&Entry<Indices>...};
    }

    std::mutex mutex_;
    std::array<std::weak_ptr<DelegateType>, Size> slots_;
    std::array<Pointer, Size> entries_;
};

} // namespace Detail

// System.Runtime.InteropServices.Marshal.
class YENO_API Marshal
{
public:
    // A native function pointer, called with the C calling convention, that
    // invokes the delegate from any thread. Distinct delegates get distinct
    // pointers; the pointer stays valid as long as the delegate lives.
    template <typename... Arguments>
    static IntPtr GetFunctionPointerForDelegate(const Ref<Delegate<void(Arguments...)>>& target)
    {
        if (!target) throw ArgumentException(String(u"Value cannot be null."));
        auto pointer = Detail::ThunkPool<void(Arguments...)>::PointerFor(target);
        return IntPtr(reinterpret_cast<void*>(pointer));
    }
};

} // namespace System::Runtime::InteropServices
