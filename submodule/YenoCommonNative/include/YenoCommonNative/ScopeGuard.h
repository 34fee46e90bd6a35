#pragma once

#include <memory>
#include <utility>

namespace YenoCommonNative {
namespace Detail {

class ScopeGuardFunctorBase
{
public:
    virtual ~ScopeGuardFunctorBase() = default;
    // After this the guard runs nothing when it goes.
    void Dismiss() { dismissed_ = true; }

protected:
    bool dismissed_ = false;
};

} // namespace Detail

// Runs its function when destroyed, on every way out of a scope, exceptions
// included. The function must not throw.
template <typename F> class ScopeGuardFunctor : public Detail::ScopeGuardFunctorBase
{
public:
    explicit ScopeGuardFunctor(F function) : function_(std::move(function)) {}
    ~ScopeGuardFunctor() override
    {
        if (!dismissed_) function_();
    }

private:
    F function_;
};

using ScopeGuard = std::unique_ptr<Detail::ScopeGuardFunctorBase>;

template <typename F> ScopeGuard MakeScopeGuard(F f)
{
    return ScopeGuard(new ScopeGuardFunctor<F>(std::move(f)));
}

} // namespace YenoCommonNative
