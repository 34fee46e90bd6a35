#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "YenoCommunication/FACommand.h"

namespace CalibrationNativeLib {

// The factory commands of the printer model that this library calibrates:
// its command codes and flash layout. Flash is read in blocks of 64 bytes
// and written in blocks of 128 with a verifying read-back. On the simulated
// printer every operation first queues the replies a real printer would
// give, so it runs the same way there.
class Tarvo7FACommand : public YenoCommunication::FACommand
{
public:
    // The printer model's settings: the three identification bytes that
    // every factory packet carries (packet bytes 2, 5 and 6), and the 8 bytes
    // that end every flash-write payload. Both guard the factory interface
    // against stray data; no other place spells them.
    static constexpr std::array<std::uint8_t, 3> ModelBytes = {0x54, 0x37, 0x46};
    static constexpr std::array<std::uint8_t, 8> WriteGuard = {0x5A, 0xA5, 0x3C, 0xC3,
                                                               0x0F, 0xF0, 0x69, 0x96};

    // Flash layout.
    static constexpr std::uint32_t HeadCorrectionAddress = 0x5800;
    static constexpr std::uint32_t SensorValueAddress = 0x19C5;
    // The flash holds 64 KiB: no read can ask for more.
    static constexpr int FlashSize = 0x10000;
    static constexpr int ReadBlockSize = 64;
    static constexpr int WriteBlockSize = 128;

    explicit Tarvo7FACommand(std::shared_ptr<YenoCommunication::Printer> printer);
    // Leaves mode 43 when it is on. Never throws: a failed write is dropped,
    // so a failure already on its way out stays the one the caller sees.
    ~Tarvo7FACommand() override;

    void SendCommand27(std::uint8_t value) override;
    // The 20-byte CID header from time, then cid, at the CID block. A cid of
    // other than 216 bytes throws "Internal error." before anything is sent.
    void WriteCID(const std::vector<std::uint8_t>& cid,
                  const YenoCommonNative::DateTime& time) override;
    // The 109-byte header from time, then the records, at 0x5800; then
    // command 08.
    void WriteHeadCorrection(const std::vector<std::uint8_t>& records,
                             const YenoCommonNative::DateTime& time) override;
    std::vector<std::uint8_t> ReadCID() override;
    std::uint8_t ReadCIDStatus() override;
    std::vector<std::uint8_t> ReadFlashRom(std::uint32_t address, int size) override;
    std::uint8_t ReadFlashRom(std::uint32_t address) override;
    // The printer computes its CID from its HID into the CID block; the
    // simulated printer takes it from "offline/cid_from_hid.txt".
    void WriteCIDFromHID() override;
    void WriteFlashRom(std::uint32_t address, const std::vector<std::uint8_t>& data) override;
    void WriteFlashRom(std::uint32_t address, const std::uint8_t* data, int size) override;
    void WriteFlashRom(std::uint32_t address, std::uint8_t value) override;
    // level 1..3 for each selected one of the six nozzle groups; returns at
    // once, without waiting for the cleaning.
    void HeadCleanning(int level, const std::array<bool, 6>& heads) override;
    void Mode43Off() override;
    void Mode43On() override;
    void SendCommand08() override;
    // Value 0 sends nothing.
    void SendCommand02(std::uint32_t value, std::uint8_t index) override;
    void Mode88Off() override;
    void Mode88On() override;
    // The 16-bit value at 0x19C5 after command F1; the simulated printer
    // answers offlineValue.
    int ReadSensorValue(std::uint8_t id, const std::uint8_t offlineValue[2]) override;
    // reply is NUL-terminated text; fewer than 8 characters, or any of the
    // first 8 no hexadecimal digit, is no address.
    bool CheckReturnAddress(std::uint32_t address, const char* reply) override;

private:
    void Send(std::uint8_t commandClass, std::uint8_t code, const std::vector<std::uint8_t>& data);
    // The next read reply, checked to hold exactly dataBytes bytes of
    // hexadecimal text for address, converted to bytes (4 of address first).
    std::vector<std::uint8_t> ReceiveMemoryReply(std::uint32_t address, int dataBytes, int line);

    std::uint32_t cidAddress_;
    std::uint32_t cidSize_;
    std::uint32_t cidStatusAddress_;
};

} // namespace CalibrationNativeLib
