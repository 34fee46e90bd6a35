#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport/ManualTime.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommunication/Printer.h"

namespace TestSupport {

using Bytes = std::vector<std::uint8_t>;

inline Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

inline Bytes LittleEndian32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// A factory packet spelled out from the wire layout: ESC, class, model byte
// 0, the length from offset 5, model bytes 1 and 2, code, its complement,
// the code rotated right, data.
inline Bytes FactoryPacket(const std::array<std::uint8_t, 3>& model, std::uint8_t commandClass,
                           std::uint8_t code, const Bytes& data)
{
    const std::size_t length = data.size() + 5;
    Bytes packet = {0x1B,
                    commandClass,
                    model[0],
                    static_cast<std::uint8_t>(length),
                    static_cast<std::uint8_t>(length >> 8),
                    model[1],
                    model[2],
                    code,
                    static_cast<std::uint8_t>(~code),
                    static_cast<std::uint8_t>((code >> 1) | ((code & 1) << 7))};
    Append(packet, data);
    return packet;
}

// The text a printer answers to a flash read: 8 upper-case hex digits of
// the address, then 2 per byte.
inline std::string MemoryReplyText(std::uint32_t address, const Bytes& data)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 28; shift >= 0; shift -= 4) text += digits[(address >> shift) & 0xF];
    for (std::uint8_t b : data) {
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

// A simulated printer in a folder of the test's own, with its capture file
// read back, and a clock of its own that moves only by the pauses of its
// waits, which are recorded instead of taken.
class SimulatedPrinter
{
public:
    static constexpr const wchar_t* Name = L"simulated";

    SimulatedPrinter()
        : printer_(std::make_shared<YenoCommunication::Printer>(false, Name)),
          mark_(Capture().size())
    {
    }

    const std::shared_ptr<YenoCommunication::Printer>& Channel() const { return printer_; }
    const TemporaryFolder& Folder() const { return folder_; }
    std::vector<DWORD> Pauses() const { return time_.Pauses(); }

    // Everything in the capture file.
    std::string Capture() const
    {
        return TemporaryFolder::Read(folder_ / "simulated_ReceiveCommand.bin");
    }

    // The bytes sent since the last call (the first call: since the
    // construction commands).
    Bytes TakeSent()
    {
        const std::string all = Capture();
        Bytes sent(all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end());
        mark_ = all.size();
        return sent;
    }

    // True when no prepared reply is left: the next read is the default one.
    // Takes a reply off the queue when there is one.
    bool RepliesUsedUp() { return printer_->ReceiveData() == Bytes{0x03, 0x00, 0x01, 0x01, 0x04}; }

private:
    TemporaryFolder folder_;
    ScopedCurrentDirectory directory_{folder_.Path()};
    ManualTime time_;
    std::shared_ptr<YenoCommunication::Printer> printer_;
    std::size_t mark_;
};

} // namespace TestSupport
