// Arbitrary reply bytes through the simulated printer's queue into the flash
// reads, and as reply text into the return-address check. A read either
// returns exactly the bytes asked for or fails with its own message; the
// check agrees with a plain reading of the first 8 hexadecimal digits.
//
// Input: one byte of size (the value less one, so -1 occurs), four bytes of
// address (little-endian), then replies, each one length byte and its bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoPlatform/PlatformControl.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TestSupport::TemporaryFolder folder;
    static const auto noPause = YenoPlatform::SetSleepFunction([](DWORD) {});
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

    // A fresh printer each time, so no reply is left over from the last input.
    // Its capture file goes to the folder; the fuzzer's own paths are
    // relative to where it was started.
    std::shared_ptr<YenoCommunication::Printer> printer;
    {
        const TestSupport::ScopedCurrentDirectory directory(folder.Path());
        printer = std::make_shared<YenoCommunication::Printer>(false, L"fuzz");
    }
    for (const auto& reply : replies) {
        if (!reply.empty()) printer->SetDummyReplyData(reply);
    }
    CalibrationNativeLib::Tarvo7FACommand command(printer);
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
