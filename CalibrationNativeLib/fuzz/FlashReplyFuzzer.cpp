// Arbitrary reply bytes into the flash reads, through a printer on the bus
// (a stand-in on a pseudo-terminal), and as reply text into the
// return-address check. A read either returns exactly the bytes asked for or
// fails with its own message; the check agrees with a plain reading of the
// first 8 hexadecimal digits.
//
// Input: one byte of size (the value less one, so -1 occurs), four bytes of
// address (little-endian), then replies, each one length byte and its bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "TestSupport/ManualTime.h"
#include "TestSupport/PtyPrinter.h"
#include "TestSupport/UsbFixture.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoCommunication/FACommand.h"
#include "YenoCommunication/Printer.h"
#include "YenoCommunication/USBPrinterList.h"

namespace {

bool ExpectedMessage(const char* what)
{
    return std::strcmp(what, "return address is incorrect") == 0 ||
           std::strcmp(what, "Receive data size is incorrect") == 0;
}

template <typename Read> void Expect(Read read)
{
    try {
        read();
    } catch (const YenoCommonNative::YenoRuntimeException& e) {
        if (!ExpectedMessage(e.what())) std::abort();
    }
}

int Digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool AddressMatches(const std::string& text, std::uint32_t address)
{
    if (text.size() < 8) return false;
    std::uint32_t value = 0;
    for (int i = 0; i < 8; ++i) {
        if (Digit(text[i]) < 0) return false;
        value = value * 16 + static_cast<std::uint32_t>(Digit(text[i]));
    }
    return value == address;
}

using Bytes = std::vector<std::uint8_t>;

// A maker printer on a fixture bus whose device is a pseudo-terminal, opened
// once for the whole run as a real printer is: the simulated printer would
// write its capture file into the folder the fuzzer was started in. Every
// flash request is answered with the next reply of the input, behind the
// reply header; once they run out, with the ready status bytes, which is
// what the simulated printer answers then. A request is answered only when it
// comes, so replies that an input leaves unread never reach the next one.
class FuzzPrinter
{
public:
    FuzzPrinter()
    {
        usb_.AddDevice(usb_.AddRootHub(1, 4), 1, TestSupport::MakerPrinterSpec("Model-X", 0x1100));
        stand_ = std::make_unique<TestSupport::PtyPrinter>(usb_.LpNode(0));
        // No status reply to the initialise command: nothing is left unread
        // before the first input.
        stand_->SetStatus(std::nullopt);
        stand_->AddRequestHandler(
            [this](std::span<const std::uint8_t> pending, std::vector<Bytes>& replies) {
                return Answer(pending, replies);
            });
        // A read of the device waits up to its second for the stand; each
        // reading of the clock counts as that second, so a reply that never
        // comes is given up after about as long as a real printer is given.
        time_.StepEachReading(1000);

        std::wstring path;
        for (const auto& record : YenoCommunication::USBPrinterList().Printers()) {
            if (record.productName == L"Model-X") path = record.devicePath;
        }
        // An empty path would quietly give the simulated printer.
        if (path.empty()) throw std::runtime_error("the fixture printer is not on the bus");
        channel_ = std::make_shared<YenoCommunication::Printer>(
            false, YenoCommunication::SelectedPrinter{L"Model-X", path});
    }

    const std::shared_ptr<YenoCommunication::Printer>& Channel() const { return channel_; }

    void SetReplies(std::vector<Bytes> replies)
    {
        stand_->ClearReceived();
        std::lock_guard lock(mutex_);
        replies_ = std::move(replies);
        next_ = 0;
    }

private:
    // One flash packet at the front: ESC, class 7C, a model byte, its length
    // less 5 (little-endian), then the rest.
    std::optional<std::size_t> Answer(std::span<const std::uint8_t> pending,
                                      std::vector<Bytes>& replies)
    {
        if (pending.empty() || pending[0] != 0x1B) return std::nullopt;
        if (pending.size() < 2) return 0;
        if (pending[1] != 0x7C) return std::nullopt;
        if (pending.size() < 5) return 0;
        const std::size_t length = 5 + (pending[3] | (pending[4] << 8));
        if (pending.size() < length) return 0;

        const auto& header = YenoCommunication::FACommand::ReplyHeader;
        Bytes reply(header.begin(), header.end());
        std::lock_guard lock(mutex_);
        const Bytes& body =
            next_ < replies_.size() ? replies_[next_++] : TestSupport::PtyPrinter::ReadyPayload();
        reply.insert(reply.end(), body.begin(), body.end());
        replies.push_back(std::move(reply));
        return length;
    }

    TestSupport::UsbFixture usb_;
    TestSupport::ManualTime time_;
    std::mutex mutex_;
    std::vector<Bytes> replies_;
    std::size_t next_ = 0;
    // After the state its handler uses, so that its thread ends first.
    std::unique_ptr<TestSupport::PtyPrinter> stand_;
    std::shared_ptr<YenoCommunication::Printer> channel_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzPrinter printer;
    if (size < 5) return 0;

    const int readSize = static_cast<int>(data[0]) - 1;
    const std::uint32_t address = static_cast<std::uint32_t>(data[1]) | (data[2] << 8) |
                                  (data[3] << 16) | (static_cast<std::uint32_t>(data[4]) << 24);
    std::vector<std::vector<std::uint8_t>> replies;
    for (std::size_t at = 5; at < size;) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        replies.emplace_back(data + at + 1, data + at + 1 + length);
        at += 1 + length;
    }

    // An empty reply is left out: the header alone is no reply, and the read
    // would wait for one that never comes.
    std::vector<Bytes> answers;
    for (const auto& reply : replies) {
        if (!reply.empty()) answers.push_back(reply);
    }
    printer.SetReplies(std::move(answers));
    CalibrationNativeLib::Tarvo7FACommand command(printer.Channel());
    Expect([&] {
        if (command.ReadFlashRom(address, readSize).size() != static_cast<std::size_t>(readSize)) {
            std::abort();
        }
    });
    Expect([&] { command.ReadFlashRom(address); });

    for (const auto& reply : replies) {
        const std::string text(reply.begin(), reply.end());
        if (command.CheckReturnAddress(address, text.c_str()) !=
            AddressMatches(text.c_str(), address)) {
            std::abort();
        }
    }
    return 0;
}
