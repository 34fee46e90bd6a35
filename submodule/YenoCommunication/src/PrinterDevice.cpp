#include "PrinterDevice.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoCommunication/USBPrinterList.h"
#include "win32/Win32.h"

namespace YenoCommunication {

using YenoCommonNative::YENO_ERROR_DEVICE;
using YenoCommonNative::YENO_ERROR_WIN32;
using YenoCommonNative::YenoRuntimeException;

namespace {

constexpr DWORD DeviceIdBufferSize = 1024;
const wchar_t MakerName[] = L"VORAN";

HANDLE OpenDevicePath(const std::wstring& path)
{
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                       OPEN_ALWAYS, 0, nullptr);
}

// The open fails after the device was opened: it is closed again, as no
// printer object will hold it, and the failure is thrown with the last error
// of the step that failed.
[[noreturn]] void CloseAndThrow(HANDLE device, const char* message, int line)
{
    const DWORD error = GetLastError();
    CloseHandle(device);
    SetLastError(error);
    throw YenoRuntimeException(message, YENO_ERROR_WIN32, __FILE__, "YenoCommunication::Printer::Open",
                               line);
}

} // namespace

HANDLE OpenPrinterDevice(const SelectedPrinter& printer)
{
    HANDLE device = OpenDevicePath(printer.devicePath);
    if (device == INVALID_HANDLE_VALUE) {
        throw YenoRuntimeException("Unable to open USB port", YENO_ERROR_WIN32, __FILE__,
                                   "YenoCommunication::Printer::Open", 225);
    }

    std::vector<char> id(DeviceIdBufferSize, '\0');
    DWORD returned = 0;
    if (!DeviceIoControl(device, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, id.data(),
                         DeviceIdBufferSize, &returned, nullptr)) {
        CloseAndThrow(device, "Can not get printer name", 232);
    }
    // Only the bytes the driver returned count, up to the first NUL; a reply
    // without one ends at the buffer's end.
    const std::size_t length = std::min<std::size_t>(returned, DeviceIdBufferSize);
    const std::string_view text(id.data(), strnlen(id.data(), length));
    const std::string model = "MDL:" + YenoCommonNative::NativeString::WSTRINGToSJIS(printer.name);
    if (text.find(model) == std::string_view::npos) {
        CloseAndThrow(device, "Can not get printer name", 238);
    }
    return device;
}

HANDLE OpenSingleMakerPrinter(std::wstring& productName)
{
    const std::vector<PrinterRecord> records = USBPrinterList().Printers();
    if (records.empty()) {
        throw YenoRuntimeException("Printer is not on line", YENO_ERROR_DEVICE, __FILE__,
                                   "YenoCommunication::Printer::Open", 158);
    }
    const PrinterRecord* maker = nullptr;
    for (const PrinterRecord& record : records) {
        if (record.manufacturer != MakerName) continue;
        if (maker != nullptr) {
            throw YenoRuntimeException("We do not support multiple printers.", YENO_ERROR_DEVICE,
                                       __FILE__, "YenoCommunication::Printer::Open", 149);
        }
        maker = &record;
    }
    if (maker == nullptr) {
        throw YenoRuntimeException("Printer is not on line", YENO_ERROR_DEVICE, __FILE__,
                                   "YenoCommunication::Printer::Open", 158);
    }
    HANDLE device = OpenDevicePath(maker->devicePath);
    if (device == INVALID_HANDLE_VALUE) {
        throw YenoRuntimeException("Unable to open USB port", YENO_ERROR_WIN32, __FILE__,
                                   "YenoCommunication::Printer::Open", 165);
    }
    productName = maker->productName;
    return device;
}

} // namespace YenoCommunication
