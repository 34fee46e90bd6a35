#pragma once

#include "YenoHost/Export.h"

#include "System/Delegate.h"
#include "System/IntPtr.h"
#include "System/Object.h"
#include "System/Runtime/InteropServices/Marshal.h"

namespace YenoCommonCLI {

// Turns a delegate into a native function pointer (C calling convention)
// and keeps the delegate alive, so native code may call the pointer from
// any thread until Dispose.
class YENO_API FunctionPointerCLI : public System::Object, public System::IDisposable
{
public:
    template <typename... Arguments>
    explicit FunctionPointerCLI(
        const System::Ref<System::Delegate<void(Arguments...)>>& delegateFunc)
        : gch_(System::Runtime::InteropServices::GCHandle::Alloc(delegateFunc)),
          func_(System::Runtime::InteropServices::Marshal::GetFunctionPointerForDelegate(
              delegateFunc))
    {
    }

    void* ToPointer() const { return func_.ToPointer(); }
    // Frees the handle; the pointer then lives only as long as other
    // references keep the delegate.
    void Dispose() override { gch_.Free(); }
    // The finalizer leaves the handle as it is.
    ~FunctionPointerCLI() override = default;

private:
    System::Runtime::InteropServices::GCHandle gch_;
    System::IntPtr func_;
};

} // namespace YenoCommonCLI
