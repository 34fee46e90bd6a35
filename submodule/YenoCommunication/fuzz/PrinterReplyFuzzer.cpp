// Feeds arbitrary bytes to the printer's status parse and to the conversion
// of its hexadecimal replies. The first byte chooses which; the rest is the
// reply. A read outside the reply is reported by the address sanitiser; a
// conversion that differs from strtol on "0x" and the pair, or an exception
// other than the odd-length one, stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../src/StatusReply.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoCommunication/Printer.h"

namespace {

void CheckConversion(const std::vector<std::uint8_t>& text)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = YenoCommunication::Printer::AsciiCodeToBinary(text);
    } catch (const YenoCommonNative::YenoRuntimeException& e) {
        if (text.size() % 2 == 0 || e.Code() != YenoCommonNative::YENO_ERROR_DATA) std::abort();
        return;
    }
    if (text.size() % 2 != 0 || bytes.size() != text.size() / 2) std::abort();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char pair[] = {'0', 'x', static_cast<char>(text[2 * i]),
                             static_cast<char>(text[2 * i + 1]), '\0'};
        if (bytes[i] != static_cast<std::uint8_t>(std::strtol(pair, nullptr, 16) & 0xFF))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // An exactly sized copy, so that any byte read past the reply is caught.
    const std::vector<std::uint8_t> reply(data + 1, data + size);
    if (data[0] & 1) {
        CheckConversion(reply);
    } else {
        (void)YenoCommunication::StatusPayloadSaysReady(reply);
    }
    return 0;
}
