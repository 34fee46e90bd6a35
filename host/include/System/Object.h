// The root of the managed types and the handle that stands for `T^`.
#pragma once

#include "YenoHost/Export.h"

#include <memory>
#include <utility>

namespace System {

// System.Object. Objects are reached through handles (Ref); an object whose
// last handle goes is collected: its destructor stands for the finalizer.
class YENO_API Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object() = default;
};

// A handle to a managed object (`T^`); null when it holds nothing.
template <typename T> using Ref = std::shared_ptr<T>;

// `gcnew T(arguments)`.
template <typename T, typename... Arguments> Ref<T> gcnew(Arguments&&... arguments)
{
    return std::make_shared<T>(std::forward<Arguments>(arguments)...);
}

// System.IDisposable: explicit release, before the finalizer would run.
class YENO_API IDisposable
{
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace System
