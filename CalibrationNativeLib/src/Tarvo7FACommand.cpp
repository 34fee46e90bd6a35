#include "CalibrationNativeLib/Tarvo7FACommand.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "YenoCommonNative/DateTime.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoCommunication/HexDigit.h"

using YenoCommonNative::ThrowYenoError;

namespace CalibrationNativeLib {
namespace {

constexpr std::uint32_t CidAddress = 0x1400;
constexpr std::uint32_t CidSize = 236;
constexpr std::uint32_t CidHeaderSize = 20;
constexpr std::uint32_t CidStatusAddress = 0x140E;
constexpr int AddressDigits = 8;

constexpr std::uint8_t ClassFlash = 0x7C;
constexpr std::uint8_t ClassControl = 0x7D;

constexpr const char* ReadFlashRomName = "CalibrationNativeLib::Tarvo7FACommand::ReadFlashRom";
constexpr const char* WriteFlashRomName = "CalibrationNativeLib::Tarvo7FACommand::WriteFlashRom";

void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool IsHexText(const std::vector<std::uint8_t>& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](std::uint8_t c) { return YenoCommunication::HexDigit(c) >= 0; });
}

// Year little-endian, then month, day, hour, minute and second.
void AppendTime(std::vector<std::uint8_t>& out, const YenoCommonNative::DateTime& time)
{
    AppendLittleEndian(out, static_cast<std::uint32_t>(time.Year()), 2);
    for (int part : {time.Month(), time.Day(), time.Hour(), time.Minute(), time.Second()}) {
        out.push_back(static_cast<std::uint8_t>(part));
    }
}

std::vector<std::uint8_t> CidHeader(const YenoCommonNative::DateTime& time, std::size_t count)
{
    std::vector<std::uint8_t> header = {'C', 'I', 'D', 0x00, 0x01, 0x00};
    AppendTime(header, time);
    header.insert(header.end(), {0x00, 0x02, 0x03, 0x0C, 0x06});
    // The number of CID bytes that follow (216 from the calibration).
    AppendLittleEndian(header, static_cast<std::uint32_t>(count), 2);
    return header;
}

std::vector<std::uint8_t> HeadCorrectionHeader(const YenoCommonNative::DateTime& time)
{
    std::vector<std::uint8_t> header = {'R', 'C', 'H', 'C', 0x01, 0x00};
    AppendTime(header, time);
    header.insert(header.end(), {0x00, 0x03, 0x0C, 0x02, 0x03, 0x41, 0x00, 0x08, 0x01, 0x02, 0x03,
                                 0x00, 0x00, 0x01, 0x0C, 0x01, 0x02, 0x03, 0x04, 0x05, 0x07, 0x0B,
                                 0x0E, 0x0F, 0x09, 0x0D, 0x01, 0x02, 0x00, 0x01, 0x02});
    for (int k = 0; k < 64; ++k) header.push_back(static_cast<std::uint8_t>(4 * k));
    header.push_back(0xFF);
    return header;
}

} // namespace

Tarvo7FACommand::Tarvo7FACommand(std::shared_ptr<YenoCommunication::Printer> printer)
    : FACommand(printer), cidAddress_(CidAddress), cidSize_(CidSize),
      cidStatusAddress_(CidStatusAddress)
{
    modelBytes_ = ModelBytes;
}

Tarvo7FACommand::~Tarvo7FACommand()
{
    try {
        Mode43Off();
    } catch (...) {
        // A destructor cannot report it, and throwing while another failure
        // unwinds would end the process.
    }
}

void Tarvo7FACommand::Send(std::uint8_t commandClass, std::uint8_t code,
                           const std::vector<std::uint8_t>& data)
{
    printer_->SendData(BuildCommand(commandClass, code, data.data(), data.size()));
}

void Tarvo7FACommand::SendCommand27(std::uint8_t value)
{
    printer_->SendData(BuildCommand27(value));
    printer_->WaitUntilReady(100);
}

void Tarvo7FACommand::WriteCID(const std::vector<std::uint8_t>& cid,
                               const YenoCommonNative::DateTime& time)
{
    // The header always tells 216 bytes and the block is 236 long; any other
    // CID would write a block the printer reads wrongly.
    if (cid.size() != CidSize - CidHeaderSize) {
        ThrowYenoError("Internal error.", YenoCommonNative::YENO_ERROR_DEVICE, __FILE__,
                       "CalibrationNativeLib::Tarvo7FACommand::WriteCID", __LINE__);
    }
    auto block = CidHeader(time, cid.size());
    block.insert(block.end(), cid.begin(), cid.end());
    WriteFlashRom(cidAddress_, block);
}

void Tarvo7FACommand::WriteHeadCorrection(const std::vector<std::uint8_t>& records,
                                          const YenoCommonNative::DateTime& time)
{
    auto block = HeadCorrectionHeader(time);
    block.insert(block.end(), records.begin(), records.end());
    WriteFlashRom(HeadCorrectionAddress, block);
    SendCommand08();
}

std::vector<std::uint8_t> Tarvo7FACommand::ReadCID()
{
    return ReadFlashRom(cidAddress_, static_cast<int>(cidSize_));
}

std::uint8_t Tarvo7FACommand::ReadCIDStatus()
{
    return ReadFlashRom(cidStatusAddress_);
}

std::vector<std::uint8_t> Tarvo7FACommand::ReceiveMemoryReply(std::uint32_t address, int dataBytes,
                                                              int line)
{
    const auto reply =
        printer_->ReceiveData(ReplyHeader.data(), static_cast<int>(ReplyHeader.size()));
    // A character that is no hexadecimal digit would be read as part of a
    // smaller number and turn into wrong flash bytes, so such a reply is
    // refused like one for another address.
    const std::string text(reply.begin(), reply.end());
    if (reply.size() != static_cast<std::size_t>(AddressDigits + 2 * dataBytes) ||
        !IsHexText(reply) || !CheckReturnAddress(address, text.c_str())) {
        ThrowYenoError("return address is incorrect", YenoCommonNative::YENO_ERROR_DEVICE, __FILE__,
                       ReadFlashRomName, line);
    }
    return YenoCommunication::Printer::AsciiCodeToBinary(reply);
}

std::vector<std::uint8_t> Tarvo7FACommand::ReadFlashRom(std::uint32_t address, int size)
{
    std::vector<std::uint8_t> result;
    if (size == 0) return result;
    // A size that cannot lie in the flash is refused before anything is sent
    // or set aside for it.
    if (size < 0 || size > FlashSize) {
        ThrowYenoError("Receive data size is incorrect", YenoCommonNative::YENO_ERROR_DATA,
                       __FILE__, ReadFlashRomName, 229);
    }
    result.reserve(static_cast<std::size_t>(size));
    for (int remaining = size; remaining > 0;) {
        const int chunk = std::min(remaining, ReadBlockSize);
        std::vector<std::uint8_t> data;
        AppendLittleEndian(data, address, 4);
        data.push_back(static_cast<std::uint8_t>(chunk));
        Send(ClassFlash, 0x06, data);
        const auto reply = ReceiveMemoryReply(address, chunk, 213);
        result.insert(result.end(), reply.begin() + 4, reply.end());
        address += static_cast<std::uint32_t>(chunk);
        remaining -= chunk;
    }
    if (result.size() != static_cast<std::size_t>(size)) {
        ThrowYenoError("Receive data size is incorrect", YenoCommonNative::YENO_ERROR_DATA,
                       __FILE__, ReadFlashRomName, 229);
    }
    return result;
}

std::uint8_t Tarvo7FACommand::ReadFlashRom(std::uint32_t address)
{
    std::vector<std::uint8_t> data;
    AppendLittleEndian(data, address, 4);
    Send(ClassFlash, 0x01, data);
    return ReceiveMemoryReply(address, 1, 120)[4];
}

void Tarvo7FACommand::WriteCIDFromHID()
{
    WriteFlashRom(cidStatusAddress_, std::uint8_t{0});
    Send(ClassControl, 0x26, {1});
    printer_->WaitUntilReady(100);
    const std::uint8_t computed = 1;
    printer_->SetDummyMemoryReply32(&computed, 1, cidStatusAddress_);
    if (ReadFlashRom(cidStatusAddress_) != 1) {
        ThrowYenoError("can not get CID from HID", YenoCommonNative::YENO_ERROR_DEVICE, __FILE__,
                       "CalibrationNativeLib::Tarvo7FACommand::WriteCIDFromHID", 351);
    }
    // Both calls do nothing on a real printer, which now holds the block.
    std::vector<std::uint8_t> block(cidSize_);
    printer_->CreateDummyCidFromHID(block.data(), static_cast<int>(cidSize_));
    printer_->SetDummyMemoryReply32(block, cidAddress_);
}

void Tarvo7FACommand::WriteFlashRom(std::uint32_t address, const std::vector<std::uint8_t>& data)
{
    WriteFlashRom(address, data.data(), static_cast<int>(data.size()));
}

void Tarvo7FACommand::WriteFlashRom(std::uint32_t address, const std::uint8_t* data, int size)
{
    // Queued before anything is sent: the simulated printer answers the
    // verifying read with what was written.
    printer_->SetDummyMemoryReply32(data, size, address);
    std::uint32_t at = address;
    for (int offset = 0; offset < size; offset += WriteBlockSize) {
        const int chunk = std::min(size - offset, WriteBlockSize);
        std::vector<std::uint8_t> payload;
        payload.reserve(static_cast<std::size_t>(chunk) + 13);
        AppendLittleEndian(payload, at, 4);
        payload.push_back(static_cast<std::uint8_t>(chunk));
        payload.insert(payload.end(), data + offset, data + offset + chunk);
        payload.insert(payload.end(), WriteGuard.begin(), WriteGuard.end());
        printer_->SendData(BuildWriteFlashRomCommand(payload));
        at += static_cast<std::uint32_t>(chunk);
    }
    if (!VerifyFlashRom(address, data, size)) {
        ThrowYenoError("Can not Write data", YenoCommonNative::YENO_ERROR_DATA, __FILE__,
                       WriteFlashRomName, 317);
    }
}

void Tarvo7FACommand::WriteFlashRom(std::uint32_t address, std::uint8_t value)
{
    std::vector<std::uint8_t> payload;
    AppendLittleEndian(payload, address, 4);
    payload.push_back(value);
    payload.insert(payload.end(), WriteGuard.begin(), WriteGuard.end());
    Send(ClassFlash, 0x02, payload);
    // The simulated printer's answer to the read-back (ignored by a real one).
    char reply[AddressDigits + 3];
    std::snprintf(reply, sizeof reply, "%08X%02X", static_cast<unsigned>(address),
                  static_cast<unsigned>(value));
    printer_->SetDummyReplyData(reinterpret_cast<const std::uint8_t*>(reply), AddressDigits + 2);
    if (ReadFlashRom(address) != value) {
        ThrowYenoError("Can not Write data", YenoCommonNative::YENO_ERROR_DATA, __FILE__,
                       WriteFlashRomName, 172);
    }
}

void Tarvo7FACommand::HeadCleanning(int level, const std::array<bool, 6>& heads)
{
    if (level < 1 || level > 3) {
        ThrowYenoError("Cleanning Level must be CL1 or CL2 or CL3",
                       YenoCommonNative::YENO_ERROR_DEVICE, __FILE__,
                       "CalibrationNativeLib::Tarvo7FACommand::HeadCleanning", 77);
    }
    std::vector<std::uint8_t> data = {0};
    for (bool selected : heads) data.push_back(selected ? static_cast<std::uint8_t>(level) : 0);
    Send(ClassControl, 0x40, data);
}

void Tarvo7FACommand::Mode43Off()
{
    if (!mode43On_) return;
    Send(ClassFlash, 0x43, {0});
    mode43On_ = false;
}

void Tarvo7FACommand::Mode43On()
{
    if (mode43On_) return;
    Send(ClassFlash, 0x43, {1});
    mode43On_ = true;
}

void Tarvo7FACommand::SendCommand08()
{
    Send(ClassFlash, 0x08, {1});
    printer_->WaitUntilReady(100);
}

void Tarvo7FACommand::SendCommand02(std::uint32_t value, std::uint8_t index)
{
    if (value == 0) return;
    std::vector<std::uint8_t> data = {1, static_cast<std::uint8_t>(index + 1)};
    AppendLittleEndian(data, value, 4);
    data.insert(data.end(), {0x01, 0x00, 0x00, 0x00, 0x00});
    Send(ClassControl, 0x02, data);
    Send(ClassControl, 0x89, {});
}

void Tarvo7FACommand::Mode88Off()
{
    Send(ClassControl, 0x88, {0});
}

void Tarvo7FACommand::Mode88On()
{
    Send(ClassControl, 0x88, {1});
}

int Tarvo7FACommand::ReadSensorValue(std::uint8_t id, const std::uint8_t offlineValue[2])
{
    Send(ClassControl, 0xF1, {id});
    printer_->SetDummyMemoryReply32(offlineValue, 2, SensorValueAddress);
    const auto value = ReadFlashRom(SensorValueAddress, 2);
    return value[0] | (value[1] << 8);
}

bool Tarvo7FACommand::CheckReturnAddress(std::uint32_t address, const char* reply)
{
    std::uint32_t value = 0;
    return YenoCommunication::ReplyNumber(reply, AddressDigits, value) && value == address;
}

} // namespace CalibrationNativeLib
