#include "YenoCommunication/Printer.h"

#include "PrinterClock.h"
#include "StatusReply.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Win32.h"

namespace YenoCommunication {

using YenoCommonNative::ThrowYenoError;
using YenoCommonNative::YENO_ERROR_DEVICE;

namespace {

constexpr int StrongCancelLength = 1024;
constexpr int StrongCancelRepeats = 16;

constexpr std::uint8_t ExitPacket[27] = {
    0x00, 0x00, 0x00, 0x1B, 0x01, '@', 'K', 'Z', 'B', ' ', '1', '2', '8',  '4',
    '.',  '4',  0x0A, '@',  'K',  'Z', 'B', ' ', ' ', ' ', ' ', ' ', 0x0A,
};
constexpr std::uint8_t PackingPacket[27] = {
    0x00, 0x00, 0x00, 0x1B, 0x01, '@', 'K', 'Z',  'B', ' ', '1', '2', '8',  '4',
    '.',  '4',  0x0A, '@',  'K',  'Z', 'B', 0x0A, '@', 'K', 'Z', 'B', 0x0A,
};

constexpr std::uint8_t WrapPrefix[6] = {0x10, 0x4A, 0x28, 0x46, 0x45, 0x50};
constexpr std::uint8_t LargeWrapPrefix[6] = {0x10, 0x4A, 0x28, 0x46, 0x4C, 0x50};
constexpr std::uint8_t WrapTrailer[14] = {0x1B, 0x28, 0x52, 0x09, 0x00, 0x00, 'T',
                                          'R',  'U',  'V',  'E',  'L',  'K',  'A'};
constexpr std::size_t WrapOverhead = sizeof WrapPrefix + sizeof WrapTrailer;

} // namespace

bool Printer::IsReady()
{
    return StatusPayloadSaysReady(ReceiveData(StatusReplyHeader, StatusReplyHeaderLength));
}

void Printer::WaitUntilReady(int intervalMs)
{
    const ULONGLONG start = ClockMilliseconds();
    for (;;) {
        Sleep(static_cast<DWORD>(intervalMs < 0 ? 0 : intervalMs));
        if (IsReady()) return;
        // A printer that stays busy is given up rather than waited on for
        // ever.
        if (ElapsedMilliseconds(start) >= ReadyTimeoutMilliseconds) {
            ThrowYenoError("Printer is not ready", YENO_ERROR_DEVICE, __FILE__,
                           "YenoCommunication::Printer::WaitUntilReady", __LINE__);
        }
    }
}

void Printer::SendStrongCancelCommand()
{
    const std::vector<std::uint8_t> cancel(StrongCancelLength, 0x11);
    for (int i = 0; i < StrongCancelRepeats; ++i) SendData(cancel);
}

void Printer::SendVoranExitCommand()
{
    SendData(ExitPacket, sizeof ExitPacket);
}

void Printer::SendVoranPackingCommand()
{
    SendData(PackingPacket, sizeof PackingPacket);
}

void Printer::SendResetCommands()
{
    if (wrapMode_) return;
    SendStrongCancelCommand();
    SendVoranExitCommand();
}

void Printer::SendInitializeCommand()
{
    const std::vector<std::uint8_t> initialize = {0x1B, 0x40, 0x1B, 0x40};
    SendData(wrapMode_ ? WrapPacket(initialize) : initialize);
}

void Printer::SendCommand(const std::wstring& text)
{
    const std::string converted = YenoCommonNative::NativeString::WSTRINGToSJIS(text);
    std::vector<std::uint8_t> line;
    line.reserve(converted.size() + 4);
    line.push_back(0x1B);
    line.push_back(0x40);
    line.insert(line.end(), converted.begin(), converted.end());
    line.push_back(0x0D);
    line.push_back(0x0A);
    SendData(wrapMode_ ? WrapPacket(line) : line);
}

std::vector<std::uint8_t> Printer::WrapPacket(const std::vector<std::uint8_t>& payload)
{
    // The frame as a whole decides the prefix: the first is used exactly when
    // the frame is smaller than one write unit.
    const bool large = payload.size() + WrapOverhead >= static_cast<std::size_t>(WriteUnit);
    const std::uint8_t* prefix = large ? LargeWrapPrefix : WrapPrefix;
    std::vector<std::uint8_t> frame;
    frame.reserve(payload.size() + WrapOverhead);
    frame.insert(frame.end(), prefix, prefix + sizeof WrapPrefix);
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.insert(frame.end(), WrapTrailer, WrapTrailer + sizeof WrapTrailer);
    return frame;
}

} // namespace YenoCommunication
