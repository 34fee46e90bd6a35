/*
 * Converts the host's fragments to wide strings for a native manager that this object alone
 * deletes, on Dispose or at its end.
 */
#include "YenoCommonCLI/USBManagerCLI.h"

#include <string>
#include <vector>

#include "YenoCommunication/USBManager.h"

using YenoCommonCLI::USBManagerCLI;

USBManagerCLI::USBManagerCLI(
    const System::Ref<System::Collections::Generic::List<System::String>>& deviceSubName)
{
    std::vector<std::wstring> fragments;
    // A null list counts as an empty one.
    if (deviceSubName) {
        for (const auto& fragment : *deviceSubName) fragments.push_back(fragment.ToWide());
    }
    usbManager_ = new YenoCommunication::USBManager(fragments);
}

System::IntPtr USBManagerCLI::Get() const
{
    return System::IntPtr(static_cast<void*>(usbManager_));
}

void USBManagerCLI::Release()
{
    delete usbManager_;
    // Cleared so that the destructor after a Dispose deletes only null, and Get then gives zero.
    usbManager_ = nullptr;
}

void USBManagerCLI::Dispose()
{
    Release();
}

USBManagerCLI::~USBManagerCLI()
{
    Release();
}
