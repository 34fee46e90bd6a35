#include "PrinterDevice.h"

#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Win32.h"

namespace YenoCommunication {

using YenoCommonNative::YENO_ERROR_DEVICE;
using YenoCommonNative::YENO_ERROR_WIN32;
using YenoCommonNative::YenoRuntimeException;

// Until the platform layer serves the USB requests, the device ID cannot be
// asked and no printer is found on the bus.

HANDLE OpenPrinterDevice(const SelectedPrinter& printer)
{
    HANDLE device = CreateFileW(printer.devicePath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        throw YenoRuntimeException("Unable to open USB port", YENO_ERROR_WIN32, __FILE__,
                                   "YenoCommunication::Printer::Open", 225);
    }
    CloseHandle(device);
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    throw YenoRuntimeException("Can not get printer name", YENO_ERROR_WIN32, __FILE__,
                               "YenoCommunication::Printer::Open", 232);
}

HANDLE OpenSingleMakerPrinter(std::wstring&)
{
    throw YenoRuntimeException("Printer is not on line", YENO_ERROR_DEVICE, __FILE__,
                               "YenoCommunication::Printer::Open", 158);
}

} // namespace YenoCommunication
