#include "YenoCommunication/FACommand.h"

#include <algorithm>
#include <iterator>

#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoCommunication/HexDigit.h"

namespace YenoCommunication {
namespace {

constexpr std::uint8_t ClassFlash = 0x7C;
constexpr int Address16Digits = 4;

} // namespace

FACommand::FACommand(const std::shared_ptr<Printer>& printer) : printer_(printer) {}

FACommand::~FACommand() = default;

int FACommand::ReadSensorValue(std::uint8_t, const std::uint8_t[2])
{
    return -1;
}

std::vector<std::uint8_t> FACommand::BuildCommand(std::uint8_t commandClass, std::uint8_t code,
                                                  const std::uint8_t* data, std::size_t n) const
{
    // A longer packet would carry a wrapped length, and the printer would
    // take the rest of it for the next command.
    if (n > MaximumDataLength) {
        YenoCommonNative::ThrowYenoError("Internal error.", YenoCommonNative::YENO_ERROR_DEVICE,
                                         __FILE__, "YenoCommunication::FACommand::BuildCommand",
                                         __LINE__);
    }
    const std::size_t length = n + 5;
    const std::uint8_t head[] = {
        0x1B,
        commandClass,
        modelBytes_[0],
        static_cast<std::uint8_t>(length & 0xFF),
        static_cast<std::uint8_t>((length >> 8) & 0xFF),
        modelBytes_[1],
        modelBytes_[2],
        code,
        static_cast<std::uint8_t>(~code),
        static_cast<std::uint8_t>((code >> 1) | (code << 7)),
    };
    std::vector<std::uint8_t> packet(sizeof head + n);
    std::copy(std::begin(head), std::end(head), packet.begin());
    if (n > 0) std::copy(data, data + n, packet.begin() + sizeof head);
    return packet;
}

std::vector<std::uint8_t> FACommand::BuildCommand27(std::uint8_t value) const
{
    return BuildCommand(ClassFlash, 0x27, &value, 1);
}

std::vector<std::uint8_t>
FACommand::BuildWriteFlashRomCommand(const std::vector<std::uint8_t>& payload) const
{
    return BuildCommand(ClassFlash, 0x07, payload.data(), payload.size());
}

bool FACommand::CheckReturnAddress16(std::uint16_t address, const char* reply) const
{
    std::uint32_t value = 0;
    return ReplyNumber(reply, Address16Digits, value) && value == address;
}

std::uint8_t FACommand::HexToByte(const char* text)
{
    return HexPairValue(reinterpret_cast<const std::uint8_t*>(text));
}

bool FACommand::VerifyFlashRom(std::uint32_t address, const std::uint8_t* expected, int n)
{
    const auto actual = ReadFlashRom(address, n);
    return actual.size() == static_cast<std::size_t>(n) &&
           std::equal(actual.begin(), actual.end(), expected);
}

bool FACommand::VerifyFlashRom(std::uint32_t address, std::uint8_t expected)
{
    return ReadFlashRom(address) == expected;
}

} // namespace YenoCommunication
