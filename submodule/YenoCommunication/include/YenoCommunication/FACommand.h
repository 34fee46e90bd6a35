#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "YenoCommunication/Printer.h"

namespace YenoCommonNative {
class DateTime;
}

namespace YenoCommunication {

// The printer's factory (FA) command set: flash reads and verified writes,
// head cleaning, the printer's own CID computation and sensor reads. A
// printer model implements the operations; this class builds the packets
// they send over the printer channel.
//
// A packet is ESC, the command class (0x7C or 0x7D), model byte 0, the length
// of what follows from offset 5 (16 bits, little-endian), model bytes 1 and
// 2, the code, its complement, the code rotated right by one bit, and the
// data. Read replies come back as hexadecimal text behind "@BDC PS\r\nEE:":
// 8 digits of the address the printer answers for, then 2 per data byte.
class FACommand
{
public:
    // The header of every read reply.
    static constexpr std::array<std::uint8_t, 12> ReplyHeader = {'@', 'B',  'D',  'C', ' ', 'P',
                                                                 'S', '\r', '\n', 'E', 'E', ':'};

    explicit FACommand(const std::shared_ptr<Printer>& printer);
    virtual ~FACommand();
    FACommand(const FACommand&) = delete;
    FACommand& operator=(const FACommand&) = delete;

    virtual void SendCommand27(std::uint8_t value) = 0;
    virtual void WriteCID(const std::vector<std::uint8_t>& cid,
                          const YenoCommonNative::DateTime& time) = 0;
    virtual void WriteHeadCorrection(const std::vector<std::uint8_t>& records,
                                     const YenoCommonNative::DateTime& time) = 0;
    virtual std::vector<std::uint8_t> ReadCID() = 0;
    virtual std::uint8_t ReadCIDStatus() = 0;
    virtual std::vector<std::uint8_t> ReadFlashRom(std::uint32_t address, int size) = 0;
    virtual std::uint8_t ReadFlashRom(std::uint32_t address) = 0;
    virtual void WriteCIDFromHID() = 0;
    virtual void WriteFlashRom(std::uint32_t address, const std::vector<std::uint8_t>& data) = 0;
    virtual void WriteFlashRom(std::uint32_t address, const std::uint8_t* data, int size) = 0;
    virtual void WriteFlashRom(std::uint32_t address, std::uint8_t value) = 0;
    virtual void HeadCleanning(int level, const std::array<bool, 6>& heads) = 0;
    virtual void Mode43Off() = 0;
    virtual void Mode43On() = 0;
    virtual void SendCommand08() = 0;
    virtual void SendCommand02(std::uint32_t value, std::uint8_t index) = 0;
    virtual void Mode88Off() = 0;
    virtual void Mode88On() = 0;
    // A model without sensors answers -1.
    virtual int ReadSensorValue(std::uint8_t id, const std::uint8_t offlineValue[2]);
    // Whether the reply text starts with the 8 hexadecimal digits of address.
    virtual bool CheckReturnAddress(std::uint32_t address, const char* reply) = 0;

    // The most data bytes a packet can carry: its 16-bit length field counts
    // them and the 5 bytes before them.
    static constexpr std::size_t MaximumDataLength = 0xFFFF - 5;

    // The packet of command class commandClass and code with n data bytes
    // (n + 10 bytes). More than MaximumDataLength bytes throw
    // "Internal error.": the length field would wrap.
    std::vector<std::uint8_t> BuildCommand(std::uint8_t commandClass, std::uint8_t code,
                                           const std::uint8_t* data, std::size_t n) const;
    // Class 0x7C, code 0x27, the one data byte value.
    std::vector<std::uint8_t> BuildCommand27(std::uint8_t value) const;
    // Class 0x7C, code 0x07 (flash write) with a payload the caller has laid
    // out: address, count, the bytes and the model's write guard.
    std::vector<std::uint8_t>
    BuildWriteFlashRomCommand(const std::vector<std::uint8_t>& payload) const;

    // Whether the reply text starts with the 4 hexadecimal digits of a 16-bit
    // address; reply is NUL-terminated.
    bool CheckReturnAddress16(std::uint16_t address, const char* reply) const;
    // Two characters read as the hexadecimal number "0x" followed by them, in
    // the way of Printer::AsciiCodeToBinary.
    static std::uint8_t HexToByte(const char* text);

    // Reads n bytes at address back and compares them with expected; a failed
    // read throws.
    bool VerifyFlashRom(std::uint32_t address, const std::uint8_t* expected, int n);
    // Reads the one byte at address back and compares it with expected; a
    // failed read throws.
    bool VerifyFlashRom(std::uint32_t address, std::uint8_t expected);

protected:
    bool mode43On_ = false;
    // Set by the model class: every packet of a model carries the same three.
    std::array<std::uint8_t, 3> modelBytes_ = {0, 0, 0};
    std::shared_ptr<Printer> printer_;
};

} // namespace YenoCommunication
