#pragma once

#include "YenoHost/Export.h"

#include "System/Collections/Generic/List.h"
#include "System/IntPtr.h"
#include "System/Object.h"
#include "System/String.h"

namespace YenoCommunication {
class USBManager;
}

namespace YenoCommonCLI {

// Owns the native printer list, made from the host's product-name
// fragments in priority order, and lends its pointer to the calibration
// library.
class YENO_API USBManagerCLI : public System::Object, public System::IDisposable
{
public:
    explicit USBManagerCLI(
        const System::Ref<System::Collections::Generic::List<System::String>>& deviceSubName);

    // The native USBManager; zero after disposal.
    System::IntPtr Get() const;
    operator YenoCommunication::USBManager*() const { return usbManager_; }

    void Dispose() override;
    ~USBManagerCLI() override;

private:
    void Release();

    YenoCommunication::USBManager* usbManager_ = nullptr;
};

} // namespace YenoCommonCLI
