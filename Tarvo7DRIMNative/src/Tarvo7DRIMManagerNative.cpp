#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"

#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/File.h"
#include "win32/Path.h"

namespace Tarvo7DRIMNative {
namespace {

constexpr const char* Source = "Tarvo7DRIMNative/src/Tarvo7DRIMManagerNative";

} // namespace

Tarvo7DRIMManagerNative::Tarvo7DRIMManagerNative(YenoCommunication::USBManager* usbManager,
                                                 YenoCalibration::EyeOneProManager* eyeOneManager)
    : wrapMode_(false), usbManager_(usbManager), eyeOneManager_(eyeOneManager)
{
    if (!PathFileExistsW(L"./log") && !CreateDirectoryW(L"./log", nullptr)) {
        throw YenoCommonNative::YenoRuntimeException(
            "Can not Create Log Folder", YenoCommonNative::YENO_ERROR_OPERATION, Source,
            "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::Tarvo7DRIMManagerNative", 70);
    }
}

} // namespace Tarvo7DRIMNative
