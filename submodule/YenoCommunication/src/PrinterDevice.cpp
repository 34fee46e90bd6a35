#include "PrinterDevice.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoCommunication/USBPrinterList.h"
#include "win32/Win32.h"

namespace YenoCommunication {

using YenoCommonNative::ThrowWin32Error;
using YenoCommonNative::ThrowYenoError;
using YenoCommonNative::YENO_ERROR_DEVICE;

namespace {

constexpr DWORD DeviceIdBufferSize = 1024;
const wchar_t MakerName[] = L"VORAN";

HANDLE OpenDevicePath(const std::wstring& path)
{
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                       OPEN_ALWAYS, 0, nullptr);
}

// The open fails after the device was opened: it is closed again, as no
// printer object will hold it, and the last error stays that of the step
// that failed, for the throw that follows.
void CloseKeepingLastError(HANDLE device)
{
    const DWORD error = GetLastError();
    CloseHandle(device);
    SetLastError(error);
}

} // namespace

HANDLE OpenPrinterDevice(const SelectedPrinter& printer)
{
    HANDLE device = OpenDevicePath(printer.devicePath);
    if (device == INVALID_HANDLE_VALUE) {
        ThrowWin32Error("Unable to open USB port", __FILE__, "YenoCommunication::Printer::Open",
                        225);
    }

    std::vector<char> id(DeviceIdBufferSize, '\0');
    DWORD returned = 0;
    if (!DeviceIoControl(device, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, id.data(),
                         DeviceIdBufferSize, &returned, nullptr)) {
        CloseKeepingLastError(device);
        ThrowWin32Error("Can not get printer name", __FILE__, "YenoCommunication::Printer::Open",
                        232);
    }
    // Only the bytes the driver returned count, up to the first NUL; a reply
    // without one ends at the buffer's end.
    const std::size_t length = std::min<std::size_t>(returned, DeviceIdBufferSize);
    const std::string_view text(id.data(), strnlen(id.data(), length));
    const std::string model = "MDL:" + YenoCommonNative::NativeString::WSTRINGToSJIS(printer.name);
    if (text.find(model) == std::string_view::npos) {
        CloseKeepingLastError(device);
        ThrowWin32Error("Can not get printer name", __FILE__, "YenoCommunication::Printer::Open",
                        238);
    }
    return device;
}

HANDLE OpenSingleMakerPrinter(std::wstring& productName)
{
    const std::vector<PrinterRecord> records = USBPrinterList().Printers();
    if (records.empty()) {
        ThrowYenoError("Printer is not on line", YENO_ERROR_DEVICE, __FILE__,
                       "YenoCommunication::Printer::Open", 158);
    }
    const PrinterRecord* maker = nullptr;
    for (const PrinterRecord& record : records) {
        if (record.manufacturer != MakerName) continue;
        if (maker != nullptr) {
            ThrowYenoError("We do not support multiple printers.", YENO_ERROR_DEVICE, __FILE__,
                           "YenoCommunication::Printer::Open", 149);
        }
        maker = &record;
    }
    if (maker == nullptr) {
        ThrowYenoError("Printer is not on line", YENO_ERROR_DEVICE, __FILE__,
                       "YenoCommunication::Printer::Open", 158);
    }
    HANDLE device = OpenDevicePath(maker->devicePath);
    if (device == INVALID_HANDLE_VALUE) {
        ThrowWin32Error("Unable to open USB port", __FILE__, "YenoCommunication::Printer::Open",
                        165);
    }
    productName = maker->productName;
    return device;
}

} // namespace YenoCommunication
