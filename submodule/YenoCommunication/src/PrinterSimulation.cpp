#include "YenoCommunication/Printer.h"

#include <algorithm>
#include <fstream>

#include "YenoCommonNative/YenoRuntimeException.h"

namespace YenoCommunication {

using YenoCommonNative::ThrowYenoError;
using YenoCommonNative::YENO_ERROR_DEVICE;

namespace {

// What an offline printer answers when nobody prepared a reply: a status
// payload that says ready.
const std::vector<std::uint8_t> DefaultReply = {0x03, 0x00, 0x01, 0x01, 0x04};

constexpr int MemoryReplyChunk = 64;
constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendHex(std::vector<std::uint8_t>& text, std::uint32_t value, int digits)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        text.push_back(static_cast<std::uint8_t>(HexDigits[(value >> shift) & 0xF]));
    }
}

// The texts a flash read of these bytes at this address gets: per chunk of
// 64 bytes, the chunk's address in `digits` hex digits (its low bits only),
// then two digits per byte.
std::vector<std::vector<std::uint8_t>> MemoryReplyTexts(const std::uint8_t* data, int length,
                                                        std::uint32_t address, int digits)
{
    std::vector<std::vector<std::uint8_t>> texts;
    for (int used = 0; used < length; used += MemoryReplyChunk, address += MemoryReplyChunk) {
        const int chunk = std::min(MemoryReplyChunk, length - used);
        std::vector<std::uint8_t> text;
        text.reserve(digits + 2 * chunk);
        AppendHex(text, address, digits);
        for (int i = 0; i < chunk; ++i) AppendHex(text, data[used + i], 2);
        texts.push_back(std::move(text));
    }
    return texts;
}

} // namespace

void Printer::SetDummyReplyData(const std::vector<std::uint8_t>& data)
{
    if (online_) return;
    if (data.empty()) {
        ThrowYenoError("Internal error.", YENO_ERROR_DEVICE, __FILE__,
                       "YenoCommunication::Printer::SetDummyReplyData", 537);
    }
    dummyReplies_.push_back(data);
}

void Printer::SetDummyReplyData(const std::uint8_t* data, int length)
{
    if (online_) return;
    if (data == nullptr || length < 1) {
        ThrowYenoError("Internal error.", YENO_ERROR_DEVICE, __FILE__,
                       "YenoCommunication::Printer::SetDummyReplyData", 537);
    }
    dummyReplies_.emplace_back(data, data + length);
}

void Printer::SetDummyReplyData2(const std::uint8_t* data, int length)
{
    if (online_) return;
    if (data == nullptr || length < 1) {
        ThrowYenoError("Internal error.", YENO_ERROR_DEVICE, __FILE__,
                       "YenoCommunication::Printer::SetDummyReplyData2", 559);
    }
    dummyReplies_.emplace_front(data, data + length);
}

std::vector<std::uint8_t> Printer::PopDummyReply()
{
    if (dummyReplies_.empty()) return DefaultReply;
    std::vector<std::uint8_t> reply = std::move(dummyReplies_.front());
    dummyReplies_.pop_front();
    return reply;
}

void Printer::SetDummyMemoryReply32(const std::uint8_t* data, int length, std::uint32_t address)
{
    if (online_ || length < 1) return;
    if (data == nullptr) {
        ThrowYenoError("Internal error.", YENO_ERROR_DEVICE, __FILE__,
                       "YenoCommunication::Printer::SetDummyMemoryReply32", __LINE__);
    }
    for (auto& text : MemoryReplyTexts(data, length, address, 8)) SetDummyReplyData(text);
}

void Printer::SetDummyMemoryReply32(const std::vector<std::uint8_t>& data, std::uint32_t address)
{
    SetDummyMemoryReply32(data.data(), static_cast<int>(data.size()), address);
}

void Printer::SetDummyMemoryReply(const std::uint8_t* data, int length, std::uint16_t address)
{
    if (online_ || length < 1) return;
    if (data == nullptr) {
        ThrowYenoError("Internal error.", YENO_ERROR_DEVICE, __FILE__,
                       "YenoCommunication::Printer::SetDummyMemoryReply", __LINE__);
    }
    for (auto& text : MemoryReplyTexts(data, length, address, 4)) SetDummyReplyData(text);
}

void Printer::SetDummyMemoryReply(const std::vector<std::uint8_t>& data, std::uint16_t address)
{
    SetDummyMemoryReply(data.data(), static_cast<int>(data.size()), address);
}

void Printer::CreateDummyCidFromHID(std::uint8_t* out, int count)
{
    if (online_) return;
    std::ifstream in("offline/cid_from_hid.txt");
    if (!in) {
        ThrowYenoError("Can not Read cid_from_hid.txt", YENO_ERROR_DEVICE, __FILE__,
                       "YenoCommunication::Printer::CreateDummyCidFromHID", 694);
    }
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (!(in >> value)) {
            ThrowYenoError("Can not Read cid_from_hid.txt. Too short.", YENO_ERROR_DEVICE, __FILE__,
                           "YenoCommunication::Printer::CreateDummyCidFromHID", 701);
        }
        out[i] = static_cast<std::uint8_t>(value & 0xFF);
    }
}

} // namespace YenoCommunication
