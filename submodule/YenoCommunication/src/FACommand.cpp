#include "YenoCommunication/FACommand.h"

#include <algorithm>
#include <iterator>

namespace YenoCommunication {

FACommand::FACommand(const std::shared_ptr<Printer>& printer) : printer_(printer) {}

FACommand::~FACommand() = default;

int FACommand::ReadSensorValue(std::uint8_t, const std::uint8_t[2]) { return -1; }

std::vector<std::uint8_t> FACommand::BuildCommand(std::uint8_t commandClass, std::uint8_t code,
                                                  const std::uint8_t* data, std::size_t n) const
{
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

bool FACommand::VerifyFlashRom(std::uint32_t address, const std::uint8_t* expected, int n)
{
    const auto actual = ReadFlashRom(address, n);
    return actual.size() == static_cast<std::size_t>(n) &&
           std::equal(actual.begin(), actual.end(), expected);
}

} // namespace YenoCommunication
