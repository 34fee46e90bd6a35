#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport/ManualTime.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/PtyPrinter.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/UsbFixture.h"
#include "YenoCommunication/Printer.h"
#include "YenoCommunication/USBPrinterList.h"
#include "YenoPlatform/PlatformControl.h"

namespace TestSupport {

// A stand-in printer on a pseudo-terminal with a 64 KiB flash image behind
// its factory commands. It answers flash reads from the image, keeps flash
// writes in it, computes a CID into the CID block when asked, and answers the
// commands that keep a printer busy with a ready status. Packets without the
// model's identification bytes or write guard are not understood.
//
// Faults a test can ask for: change one byte of what a write puts into the
// image, or answer reads for another address.
class PtyFlashPrinter
{
public:
    using Bytes = PtyPrinter::Bytes;
    static constexpr std::size_t FlashSize = 0x10000;
    static constexpr std::uint32_t CidAddress = 0x1400;
    static constexpr std::uint32_t CidStatusAddress = 0x140E;
    static constexpr std::uint32_t SensorAddress = 0x19C5;

    PtyFlashPrinter(const std::filesystem::path& node, const std::array<std::uint8_t, 3>& model,
                    const std::array<std::uint8_t, 8>& guard)
        : model_(model), guard_(guard), flash_(FlashSize, 0xFF), printer_(node)
    {
        printer_.AddRequestHandler(
            [this](std::span<const std::uint8_t> pending, std::vector<Bytes>& replies) {
                return Take(pending, replies);
            });
    }
    PtyFlashPrinter(const PtyFlashPrinter&) = delete;
    PtyFlashPrinter& operator=(const PtyFlashPrinter&) = delete;

    PtyPrinter& Pty() { return printer_; }

    Bytes Flash(std::uint32_t address, std::size_t size) const
    {
        std::lock_guard lock(mutex_);
        return Bytes(flash_.begin() + address, flash_.begin() + address + size);
    }
    void SetFlash(std::uint32_t address, const Bytes& bytes)
    {
        std::lock_guard lock(mutex_);
        std::copy(bytes.begin(), bytes.end(), flash_.begin() + address);
    }
    // The 236-byte block that the CID-from-HID command writes at 0x1400.
    void SetCidFromHid(Bytes block)
    {
        std::lock_guard lock(mutex_);
        cidFromHid_ = std::move(block);
    }
    // What the sensor command puts at 0x19C5, little-endian.
    void SetSensorValue(std::uint16_t value)
    {
        std::lock_guard lock(mutex_);
        sensor_ = value;
    }
    // The next write that covers this address stores its byte changed.
    void ChangeWrittenByteAt(std::uint32_t address)
    {
        std::lock_guard lock(mutex_);
        changeAt_ = address;
    }
    // Reads are answered with this added to the address asked for.
    void AnswerForAddressOffset(std::int32_t offset)
    {
        std::lock_guard lock(mutex_);
        addressOffset_ = offset;
    }

    // Factory packets by code, in the order they came.
    std::vector<std::uint8_t> Codes() const
    {
        std::lock_guard lock(mutex_);
        return codes_;
    }
    int Count(std::uint8_t code) const
    {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(codes_.begin(), codes_.end(), code));
    }

private:
    static std::uint32_t Address(std::span<const std::uint8_t> data)
    {
        return data[0] | (data[1] << 8) | (data[2] << 16) |
               (static_cast<std::uint32_t>(data[3]) << 24);
    }

    static Bytes MemoryReply(std::uint32_t address, std::span<const std::uint8_t> bytes)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string text = "@BDC PS\r\nEE:";
        for (int shift = 28; shift >= 0; shift -= 4) text += digits[(address >> shift) & 0xF];
        for (std::uint8_t b : bytes) {
            text += digits[b >> 4];
            text += digits[b & 0xF];
        }
        text += ";\x0C";
        return Bytes(text.begin(), text.end());
    }

    bool Guarded(std::span<const std::uint8_t> tail) const
    {
        return tail.size() == guard_.size() && std::equal(tail.begin(), tail.end(), guard_.begin());
    }

    // Called with the lock held.
    void Store(std::uint32_t address, std::span<const std::uint8_t> bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::uint32_t at = (address + static_cast<std::uint32_t>(i)) % FlashSize;
            flash_[at] = bytes[i];
            if (changeAt_ && *changeAt_ == at) {
                flash_[at] ^= 0x01;
                changeAt_.reset();
            }
        }
    }

    Bytes Load(std::uint32_t address, std::size_t size) const
    {
        Bytes out;
        for (std::size_t i = 0; i < size; ++i) {
            out.push_back(flash_[(address + static_cast<std::uint32_t>(i)) % FlashSize]);
        }
        return out;
    }

    // One factory packet at the front: ESC, class, m0, length, m1, m2, code,
    // its complement, the code rotated right, data.
    std::optional<std::size_t> Take(std::span<const std::uint8_t> pending,
                                    std::vector<Bytes>& replies)
    {
        if (pending.empty() || pending[0] != 0x1B) return std::nullopt;
        if (pending.size() < 2) return 0;
        if (pending[1] != 0x7C && pending[1] != 0x7D) return std::nullopt;
        if (pending.size() < 10) return 0;
        const std::uint8_t code = pending[7];
        if (pending[2] != model_[0] || pending[5] != model_[1] || pending[6] != model_[2] ||
            pending[8] != static_cast<std::uint8_t>(~code) ||
            pending[9] != static_cast<std::uint8_t>((code >> 1) | (code << 7))) {
            return std::nullopt;
        }
        const std::size_t length = 5 + (pending[3] | (pending[4] << 8));
        if (length < 10) return std::nullopt;
        if (pending.size() < length) return 0;
        const auto data = pending.subspan(10, length - 10);

        std::lock_guard lock(mutex_);
        codes_.push_back(code);
        const std::int32_t offset = addressOffset_;
        if (pending[1] == 0x7C) {
            if (code == 0x06 && data.size() == 5) {
                const std::uint32_t address = Address(data);
                replies.push_back(MemoryReply(address + offset, Load(address, data[4])));
            } else if (code == 0x01 && data.size() == 4) {
                const std::uint32_t address = Address(data);
                replies.push_back(MemoryReply(address + offset, Load(address, 1)));
            } else if (code == 0x07 && data.size() >= 13 && data.size() == 13u + data[4] &&
                       Guarded(data.subspan(5 + data[4]))) {
                Store(Address(data), data.subspan(5, data[4]));
            } else if (code == 0x02 && data.size() == 13 && Guarded(data.subspan(5))) {
                Store(Address(data), data.subspan(4, 1));
            } else if (code == 0x08 || code == 0x27) {
                replies.push_back(PtyPrinter::StatusReply(PtyPrinter::ReadyPayload()));
            }
        } else if (code == 0x26) {
            Store(CidAddress, cidFromHid_);
            flash_[CidStatusAddress] = 1;
            replies.push_back(PtyPrinter::StatusReply(PtyPrinter::ReadyPayload()));
        } else if (code == 0xF1) {
            flash_[SensorAddress] = static_cast<std::uint8_t>(sensor_);
            flash_[SensorAddress + 1] = static_cast<std::uint8_t>(sensor_ >> 8);
        }
        return length;
    }

    const std::array<std::uint8_t, 3> model_;
    const std::array<std::uint8_t, 8> guard_;

    mutable std::mutex mutex_;
    Bytes flash_;
    Bytes cidFromHid_;
    std::uint16_t sensor_ = 0;
    std::optional<std::uint32_t> changeAt_;
    std::int32_t addressOffset_ = 0;
    std::vector<std::uint8_t> codes_;

    // Last, so that its thread ends before the state above goes.
    PtyPrinter printer_;
};

// A maker printer on port 1 of a fixture root hub whose lp node is a
// PtyFlashPrinter, and the channel to it, opened as the printer list opens
// it and waited on until ready. Reads of the device return at once when
// nothing came; the clock moves only by the pauses asked for.
class UsbFlashPrinter
{
public:
    static constexpr const wchar_t* Product = L"Model-X";

    UsbFlashPrinter(const std::array<std::uint8_t, 3>& model,
                    const std::array<std::uint8_t, 8>& guard)
    {
        usb_.AddDevice(usb_.AddRootHub(1, 4), 1, MakerPrinterSpec("Model-X", 0x1100));
        stand_ = std::make_unique<PtyFlashPrinter>(usb_.LpNode(0), model, guard);

        std::wstring path;
        for (const auto& record : YenoCommunication::USBPrinterList().Printers()) {
            if (record.productName == Product) path = record.devicePath;
        }
        // An empty path would quietly give the simulated printer.
        if (path.empty()) throw std::runtime_error("the fixture printer is not on the bus");
        channel_ = std::make_shared<YenoCommunication::Printer>(
            false, YenoCommunication::SelectedPrinter{Product, path});
        channel_->WaitUntilReady(100);
    }
    ~UsbFlashPrinter() { YenoPlatform::SetDeviceReadWait(previousReadWait_); }
    UsbFlashPrinter(const UsbFlashPrinter&) = delete;
    UsbFlashPrinter& operator=(const UsbFlashPrinter&) = delete;

    const std::shared_ptr<YenoCommunication::Printer>& Channel() const { return channel_; }
    PtyFlashPrinter& Stand() { return *stand_; }
    const TemporaryFolder& Folder() const { return folder_; }
    // The printer goes away: its terminal hangs up, so the next write fails.
    void Unplug() { stand_->Pty().Unplug(); }

private:
    TemporaryFolder folder_;
    ScopedCurrentDirectory inFolder_{folder_.Path()};
    UsbFixture usb_;
    ManualTime time_;
    DWORD previousReadWait_ = YenoPlatform::SetDeviceReadWait(0);
    std::unique_ptr<PtyFlashPrinter> stand_;
    std::shared_ptr<YenoCommunication::Printer> channel_;
};

} // namespace TestSupport
