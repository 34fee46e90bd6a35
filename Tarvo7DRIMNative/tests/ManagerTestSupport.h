#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "Simulation/PrintFiles.h"
#include "Simulation/RegulationImage.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "TestSupport/FactoryCommandTest.h"
#include "TestSupport/ManualTime.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/TimeScopes.h"
#include "TestSupport/UsbFixture.h"
#include "YenoCommunication/Printer.h"
#include "YenoCommunication/USBManager.h"

namespace ManagerTest {

using TestSupport::Bytes;

// The lines of a text whose lines end in CR LF; a last line without one is
// marked.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back("<no CR LF>" + text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline Bytes Packet(std::uint8_t commandClass, std::uint8_t code, const Bytes& data)
{
    return TestSupport::FactoryPacket(CalibrationNativeLib::Tarvo7FACommand::ModelBytes,
                                      commandClass, code, data);
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts) TestSupport::Append(all, part);
    return all;
}

// The two commands of the media check: the sensor request and read, and the
// read of the threshold byte.
inline Bytes MediaCheckCommands()
{
    return Concat({Packet(0x7D, 0xF1, {34}),
                   Packet(0x7C, 0x06, Concat({TestSupport::LittleEndian32(0x19C5), {2}})),
                   Packet(0x7C, 0x01, TestSupport::LittleEndian32(5962))});
}

// One factory packet found in a capture.
struct SentPacket
{
    std::uint8_t commandClass;
    std::uint8_t code;
    Bytes data;
};

// The factory packets of a byte stream, in order; other bytes are passed over.
inline std::vector<SentPacket> FactoryPackets(const Bytes& sent)
{
    const auto& model = CalibrationNativeLib::Tarvo7FACommand::ModelBytes;
    std::vector<SentPacket> packets;
    std::size_t i = 0;
    while (i + 10 <= sent.size()) {
        const std::size_t length = sent[i + 3] | (sent[i + 4] << 8);
        if (sent[i] == 0x1B && (sent[i + 1] == 0x7C || sent[i + 1] == 0x7D) &&
            sent[i + 2] == model[0] && sent[i + 5] == model[1] && sent[i + 6] == model[2] &&
            sent[i + 8] == static_cast<std::uint8_t>(~sent[i + 7]) && length >= 5 &&
            i + 5 + length <= sent.size()) {
            packets.push_back({sent[i + 1], sent[i + 7],
                               Bytes(sent.begin() + static_cast<long>(i + 10),
                                     sent.begin() + static_cast<long>(i + 5 + length))});
            i += 5 + length;
        } else {
            ++i;
        }
    }
    return packets;
}

// What the flash writes of a byte stream leave in flash: address -> byte,
// and the address of every write in order.
struct FlashWrites
{
    std::map<std::uint32_t, std::uint8_t> bytes;
    std::vector<std::uint32_t> addresses;

    Bytes Range(std::uint32_t address, std::size_t size) const
    {
        Bytes range;
        for (std::size_t i = 0; i < size; ++i) {
            const auto found = bytes.find(address + static_cast<std::uint32_t>(i));
            if (found == bytes.end()) return range;
            range.push_back(found->second);
        }
        return range;
    }
};

inline FlashWrites WritesOf(const Bytes& sent)
{
    FlashWrites writes;
    for (const auto& packet : FactoryPackets(sent)) {
        if (packet.commandClass != 0x7C || (packet.code != 0x07 && packet.code != 0x02)) continue;
        const std::uint32_t address = packet.data[0] | (packet.data[1] << 8) |
                                      (packet.data[2] << 16) |
                                      (static_cast<std::uint32_t>(packet.data[3]) << 24);
        writes.addresses.push_back(address);
        if (packet.code == 0x02) {
            writes.bytes[address] = packet.data[4];
        } else {
            for (std::size_t k = 0; k < packet.data[4]; ++k) {
                writes.bytes[address + static_cast<std::uint32_t>(k)] = packet.data[5 + k];
            }
        }
    }
    return writes;
}

inline std::string Settings(bool withRegulation = true)
{
    std::string text = "[ACCESS]\r\nPRINTER_ACCESS=0\r\n[OFFLINE]\r\nPRODUCT_NAME=TestPrinter\r\n"
                       "[FID]\r\nF1M=55\r\nF2M=60\r\n";
    if (withRegulation) text += "[FILES]\r\nreguration_resource=resource/regulation.bin\r\n";
    return text;
}

// The printer's own CID block in "offline/cid_from_hid.txt": a 20-byte
// header and 216 bytes.
inline Bytes PrinterCidBlock()
{
    Bytes block(236);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 5 + 1);
    return block;
}

// A run's surroundings without hardware: a current directory of its own with
// settings.ini (the simulated printer "TestPrinter", FID 55 and 60), the
// printer's CID file, a regulation file, both print-file folders and an
// empty USB bus; a clock that moves only by the pauses asked for, in a zone
// nine hours east of UTC.
class SimulatedRun : public ::testing::Test
{
protected:
    SimulatedRun()
    {
        folder_.Write("settings.ini", Settings());
        std::string cid;
        for (auto b : PrinterCidBlock()) cid += std::to_string(b) + "\n";
        folder_.Write("offline/cid_from_hid.txt", cid);
        WriteRegulation(Simulation::RegulationRequest{});
        Simulation::MakePrintFileFolder(folder_ / "resource/prnFile/011_RNX1", 14, 3000);
        Simulation::MakePrintFileFolder(folder_ / "resource/prnFile/012_RNX5", 14, 1000);
        usb_.Update();
        // The printer's construction commands, as a simulated printer of
        // our own sends them.
        {
            YenoCommunication::Printer printer(false, L"construction");
        }
        construction_ = Read("construction_ReceiveCommand.bin");
        std::filesystem::remove(folder_.Path() / "construction_ReceiveCommand.bin");
    }

    void WriteRegulation(const Simulation::RegulationRequest& request) const
    {
        const auto bytes = Simulation::MakeRegulationImage(request).Bytes();
        folder_.Write("resource/regulation.bin", std::string(bytes.begin(), bytes.end()));
    }

    Bytes Read(const std::string& name) const
    {
        const std::string text = TestSupport::TemporaryFolder::Read(folder_ / name);
        return Bytes(text.begin(), text.end());
    }

    std::vector<std::string> CaptureFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 19 && name.substr(name.size() - 19) == "_ReceiveCommand.bin") {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The bytes sent by the operation just run (its own capture file), less
    // the printer's construction commands; the file is removed.
    Bytes TakeSent()
    {
        const auto names = CaptureFiles();
        if (names.size() != 1) {
            ADD_FAILURE() << names.size() << " capture files";
            return {};
        }
        Bytes sent = Read(names[0]);
        std::filesystem::remove(folder_.Path() / names[0]);
        if (sent.size() < construction_.size() ||
            !std::equal(construction_.begin(), construction_.end(), sent.begin())) {
            ADD_FAILURE() << "the capture does not start with the construction commands";
            return sent;
        }
        return Bytes(sent.begin() + static_cast<long>(construction_.size()), sent.end());
    }

    std::vector<std::string> LogFiles() const { return FolderNames(folder_.Path() / "log"); }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory inFolder_{folder_.Path()};
    TestSupport::ScopedTimeZone zone_{"JST-9"};
    TestSupport::UsbFixture bus_;
    TestSupport::ManualTime time_;
    YenoCommunication::USBManager usb_{{L"TestPrinter"}};
    Tarvo7DRIMNative::Tarvo7DRIMManagerNative manager_{&usb_, nullptr};
    Bytes construction_;
};

} // namespace ManagerTest
