#include "YenoCommunication/Printer.h"

#include <algorithm>
#include <cstring>

#include "CaptureFileName.h"
#include "PrinterClock.h"
#include "PrinterDevice.h"
#include "WriteInPieces.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoCommunication/HexDigit.h"
#include "win32/Win32.h"

namespace YenoCommunication {

using YenoCommonNative::ThrowWin32Error;
using YenoCommonNative::ThrowYenoError;
using YenoCommonNative::YENO_ERROR_DATA;
using YenoCommonNative::YENO_ERROR_DEVICE;

namespace {

// The source that the published text of a failed write gives.
constexpr const char* SendDataSource = "YenoCommunication/src/Printer";

// A failed read or write leaves the printer closed for good; the exception
// that follows still tells the failure's own error.
void CloseAfterFailure(HANDLE& handle)
{
    const DWORD error = GetLastError();
    CloseHandle(handle);
    handle = nullptr;
    SetLastError(error);
}

// Both forms of SendData: all `length` bytes, in pieces of one write unit.
void SendAll(HANDLE& handle, const std::uint8_t* data, std::size_t length)
{
    const bool written =
        WriteInPieces(length, static_cast<DWORD>(Printer::WriteUnit),
                      [&](std::size_t offset, DWORD size, DWORD* count) {
                          return WriteFile(handle, data + offset, size, count, nullptr);
                      });
    if (!written) {
        CloseAfterFailure(handle);
        ThrowWin32Error("Can not write to USB port", SendDataSource,
                        "YenoCommunication::Printer::SendData", 314);
    }
}

} // namespace

Printer::Printer(bool wrapMode, const SelectedPrinter& printer)
    : online_(!printer.devicePath.empty()), wrapMode_(wrapMode)
{
    Open(printer);
    SendResetCommands();
    SendInitializeCommand();
}

Printer::Printer(bool wrapMode, const wchar_t* name) : online_(name == nullptr), wrapMode_(wrapMode)
{
    Open(name);
    SendResetCommands();
    SendInitializeCommand();
}

Printer::~Printer()
{
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

void Printer::OpenOnce()
{
    if (opened_) {
        ThrowYenoError("Printer was opened already", YENO_ERROR_DEVICE, __FILE__,
                       "YenoCommunication::Printer::Open", __LINE__);
    }
    // The constructor that opens throws when the opening fails, so no
    // printer is left that could try again.
    opened_ = true;
}

void Printer::Open(const SelectedPrinter& printer)
{
    OpenOnce();
    if (online_) {
        handle_ = OpenPrinterDevice(printer);
        printerName_ = printer.name;
        return;
    }

    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Named by the second, the capture of an earlier operation or run of the
    // same second would be lost: a taken name gets a number instead.
    HANDLE file = CreateFreshCaptureFile(TimedCaptureFileName(now, printer.name), 0);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowWin32Error("", __FILE__, "YenoCommunication::Printer::Open", 267);
    }
    handle_ = file;
    printerName_ = printer.name;
}

void Printer::Open(const wchar_t* name)
{
    OpenOnce();
    if (online_) {
        handle_ = OpenSingleMakerPrinter(printerName_);
        return;
    }

    const std::wstring fileName = NamedCaptureFileName(name);
    HANDLE file = INVALID_HANDLE_VALUE;
    if (CaptureFileNameFits(fileName)) {
        file = CreateFileW(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    } else {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
    }
    if (file == INVALID_HANDLE_VALUE) {
        ThrowWin32Error("Can not Open Receive Command File.", __FILE__,
                        "YenoCommunication::Printer::Open", 190);
    }
    handle_ = file;
    printerName_ = name;
}

void Printer::SendData(const std::uint8_t* data, int length)
{
    if (length < 1) return;
    SendAll(handle_, data, static_cast<std::size_t>(length));
}

void Printer::SendData(const std::vector<std::uint8_t>& data)
{
    // The vector's own size: one of 2 GiB or more has no int length.
    if (data.empty()) return;
    SendAll(handle_, data.data(), data.size());
}

std::vector<std::uint8_t> Printer::ReceiveData()
{
    if (!online_) return PopDummyReply();

    std::vector<std::uint8_t> buffer(ReadBufferSize, 0);
    DWORD read = 0;
    if (!ReadFile(handle_, buffer.data(), ReadBufferSize, &read, nullptr)) {
        CloseAfterFailure(handle_);
        ThrowWin32Error("Can not read from USB port", __FILE__,
                        "YenoCommunication::Printer::ReceiveData", 344);
    }
    buffer.resize(std::min<DWORD>(read, ReadBufferSize));
    return buffer;
}

std::vector<std::uint8_t> Printer::ReceiveData(const std::uint8_t* header, int headerLength)
{
    if (!online_) return PopDummyReply();

    const ULONGLONG start = ClockMilliseconds();
    std::vector<std::uint8_t> buffer(ReadBufferSize, 0);
    for (;;) {
        std::fill(buffer.begin(), buffer.end(), 0);
        DWORD read = 0;
        if (!ReadFile(handle_, buffer.data(), ReadBufferSize, &read, nullptr)) {
            CloseAfterFailure(handle_);
            ThrowWin32Error("Can not read from USB port", __FILE__,
                            "YenoCommunication::Printer::ReceiveData", 379);
        }
        read = std::min<DWORD>(read, ReadBufferSize);
        if (headerLength >= 0 && read > static_cast<DWORD>(headerLength) &&
            (headerLength == 0 || std::memcmp(buffer.data(), header, headerLength) == 0)) {
            std::size_t end = read;
            // The pair must lie after the header; a reply of one byte has
            // no byte before it to look at.
            if (end >= static_cast<std::size_t>(headerLength) + 2 && buffer[end - 2] == 0x3B &&
                buffer[end - 1] == 0x0C) {
                end -= 2;
            }
            return std::vector<std::uint8_t>(buffer.begin() + headerLength, buffer.begin() + end);
        }
        // Other replies are dropped, but not for ever: a device that never
        // answers with this header is given up.
        if (ElapsedMilliseconds(start) >= ReplyTimeoutMilliseconds) {
            ThrowYenoError("Printer does not respond", YENO_ERROR_DEVICE, __FILE__,
                           "YenoCommunication::Printer::ReceiveData", __LINE__);
        }
    }
}

std::vector<std::uint8_t> Printer::AsciiCodeToBinary(const std::vector<std::uint8_t>& text)
{
    return AsciiCodeToBinary(text.data(), static_cast<int>(text.size()));
}

std::vector<std::uint8_t> Printer::AsciiCodeToBinary(const std::uint8_t* text, int length)
{
    if (length % 2 != 0) {
        ThrowYenoError("unable to convert ascii to binary", YENO_ERROR_DATA, __FILE__,
                       "YenoCommunication::Printer::AsciiCodeToBinary", 470);
    }
    std::vector<std::uint8_t> bytes;
    if (length <= 0) return bytes;
    bytes.reserve(length / 2);
    for (int i = 0; i < length; i += 2) bytes.push_back(HexPairValue(text + i));
    return bytes;
}

} // namespace YenoCommunication
