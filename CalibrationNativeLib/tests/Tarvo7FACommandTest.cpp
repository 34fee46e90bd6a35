#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "TestSupport/FactoryCommandTest.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/DateTime.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace {

using CalibrationNativeLib::Tarvo7FACommand;
using TestSupport::Append;
using TestSupport::Bytes;
using TestSupport::BytesOf;
using TestSupport::LittleEndian32;
using TestSupport::MemoryReplyText;
using YenoCommonNative::YenoRuntimeException;

constexpr const char* Function = "CalibrationNativeLib::Tarvo7FACommand::";

Bytes Packet(std::uint8_t commandClass, std::uint8_t code, const Bytes& data)
{
    return TestSupport::FactoryPacket(Tarvo7FACommand::ModelBytes, commandClass, code, data);
}

Bytes ReadPacket(std::uint32_t address, int chunk)
{
    Bytes data = LittleEndian32(address);
    data.push_back(static_cast<std::uint8_t>(chunk));
    return Packet(0x7C, 0x06, data);
}

// The read packets of a block read (64 bytes each).
Bytes ReadPackets(std::uint32_t address, int size)
{
    Bytes out;
    for (int at = 0; at < size; at += 64) {
        Append(out, ReadPacket(address + static_cast<std::uint32_t>(at), std::min(64, size - at)));
    }
    return out;
}

// The write packets of a block write (128 bytes each, then the guard).
Bytes WritePackets(std::uint32_t address, const Bytes& block)
{
    Bytes out;
    for (std::size_t at = 0; at < block.size(); at += 128) {
        const std::size_t chunk = std::min<std::size_t>(128, block.size() - at);
        Bytes data = LittleEndian32(address + static_cast<std::uint32_t>(at));
        data.push_back(static_cast<std::uint8_t>(chunk));
        data.insert(data.end(), block.begin() + static_cast<std::ptrdiff_t>(at),
                    block.begin() + static_cast<std::ptrdiff_t>(at + chunk));
        Append(data, Bytes(Tarvo7FACommand::WriteGuard.begin(), Tarvo7FACommand::WriteGuard.end()));
        Append(out, Packet(0x7C, 0x07, data));
    }
    return out;
}

int CountPackets(const Bytes& sent, std::uint8_t code)
{
    int count = 0;
    for (std::size_t at = 0; at + 10 <= sent.size();) {
        if (sent[at + 7] == code) ++count;
        at += 5 + (sent[at + 3] | (sent[at + 4] << 8));
    }
    return count;
}

Bytes Sequence(std::size_t count, std::uint8_t first)
{
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(first + i * 7);
    return out;
}

template <typename Call>
void ExpectError(Call call, int code, const char* method, int line, const std::string& what)
{
    TestSupport::ExpectFailure<YenoRuntimeException>(call, code, std::string(Function) + method,
                                                     line, what);
}

class Tarvo7FACommandTest : public ::testing::Test
{
protected:
    void QueueText(const std::string& text)
    {
        printer_.Channel()->SetDummyReplyData(BytesOf(text));
    }
    void QueueTextFirst(const std::string& text)
    {
        printer_.Channel()->SetDummyReplyData2(reinterpret_cast<const std::uint8_t*>(text.data()),
                                               static_cast<int>(text.size()));
    }

    TestSupport::SimulatedPrinter printer_;
    Tarvo7FACommand command_{printer_.Channel()};
    const YenoCommonNative::DateTime time_{2026, 11, 30, 13, 5, 9};
};

TEST(Tarvo7FACommandPacket, HeaderCarriesLengthModelBytesAndCodeChecks)
{
    TestSupport::TemporaryFolder folder;
    TestSupport::ScopedCurrentDirectory directory(folder.Path());
    const Tarvo7FACommand command(std::make_shared<YenoCommunication::Printer>(false, L"p"));
    const std::uint8_t five[5] = {1, 2, 3, 4, 5};
    const auto m = Tarvo7FACommand::ModelBytes;
    struct Case
    {
        std::uint8_t commandClass, code;
        std::size_t n;
        Bytes head;
    };
    const Case cases[] = {
        {0x7C, 0x06, 5, {0x1B, 0x7C, m[0], 0x0A, 0x00, m[1], m[2], 0x06, 0xF9, 0x03}},
        {0x7C, 0x01, 4, {0x1B, 0x7C, m[0], 0x09, 0x00, m[1], m[2], 0x01, 0xFE, 0x80}},
        {0x7D, 0xF1, 1, {0x1B, 0x7D, m[0], 0x06, 0x00, m[1], m[2], 0xF1, 0x0E, 0xF8}},
        {0x7D, 0x89, 0, {0x1B, 0x7D, m[0], 0x05, 0x00, m[1], m[2], 0x89, 0x76, 0xC4}},
    };
    for (const auto& c : cases) {
        const auto packet = command.BuildCommand(c.commandClass, c.code, five, c.n);
        ASSERT_EQ(packet.size(), 10 + c.n);
        EXPECT_EQ(Bytes(packet.begin(), packet.begin() + 10), c.head) << int(c.code);
        EXPECT_EQ(Bytes(packet.begin() + 10, packet.end()), Bytes(five, five + c.n));
    }
}

TEST(Tarvo7FACommandPacket, DataThatTheLengthFieldCannotCountIsRefused)
{
    TestSupport::TemporaryFolder folder;
    TestSupport::ScopedCurrentDirectory directory(folder.Path());
    const Tarvo7FACommand command(std::make_shared<YenoCommunication::Printer>(false, L"p"));
    const Bytes data(65531, 0x42);
    const auto largest = command.BuildCommand(0x7C, 0x07, data.data(), 65530);
    ASSERT_EQ(largest.size(), 65540u);
    EXPECT_EQ(largest[3], 0xFF);
    EXPECT_EQ(largest[4], 0xFF);
    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { command.BuildCommand(0x7C, 0x07, data.data(), 65531); }, 3,
        "YenoCommunication::FACommand::BuildCommand", 0, "Internal error.");
}

TEST(Tarvo7FACommandPacket, BaseBuildersLayOutCommand27AndAPreparedFlashWrite)
{
    TestSupport::TemporaryFolder folder;
    TestSupport::ScopedCurrentDirectory directory(folder.Path());
    const Tarvo7FACommand command(std::make_shared<YenoCommunication::Printer>(false, L"p"));
    EXPECT_EQ(command.BuildCommand27(0x5A), Packet(0x7C, 0x27, {0x5A}));
    const Bytes payload = {0x00, 0x30, 0x00, 0x00, 0x02, 0xAB, 0xCD, 0x01, 0x02};
    EXPECT_EQ(command.BuildWriteFlashRomCommand(payload), Packet(0x7C, 0x07, payload));
    EXPECT_EQ(command.BuildWriteFlashRomCommand({}), Packet(0x7C, 0x07, {}));
}

TEST(Tarvo7FACommandPacket, HexToByteReadsAPairAsAsciiCodeToBinaryDoes)
{
    struct Case
    {
        const char* text;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"0A", 0x0A}, {"1b", 0x1B}, {"ff", 0xFF}, {"1G", 0x01},
        {"G1", 0x00}, {"7", 0x07},  {"", 0x00},   {"C5AB", 0xC5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tarvo7FACommand::HexToByte(c.text), c.value) << c.text;
        if (std::strlen(c.text) >= 2) {
            const auto bytes = YenoCommunication::Printer::AsciiCodeToBinary(
                reinterpret_cast<const std::uint8_t*>(c.text), 2);
            EXPECT_EQ(bytes, Bytes{c.value}) << c.text;
        }
    }
}

TEST_F(Tarvo7FACommandTest, CheckReturnAddress16ReadsFourHexDigits)
{
    struct Case
    {
        const char* reply;
        std::uint16_t address;
        bool match;
    };
    const Case cases[] = {
        {"19C5AB", 0x19C5, true},
        {"19C5AB", 0x19C6, false},
        {"19c5", 0x19C5, true},
        {"FFFF0F10", 0xFFFF, true},
        {"19C", 0x19C, false}, // ends before the fourth digit
        {"", 0, false},
        {"19G5", 0x1905, false},
        {"0000140E", 0x0000, true}, // only the first four count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(command_.CheckReturnAddress16(c.address, c.reply), c.match) << c.reply;
    }
    EXPECT_FALSE(command_.CheckReturnAddress16(0, nullptr));
}

TEST_F(Tarvo7FACommandTest, OneByteVerifyReadsTheByteBackAndCompares)
{
    const Bytes read = Packet(0x7C, 0x01, {0x0E, 0x14, 0x00, 0x00});
    QueueText("0000140E01");
    EXPECT_TRUE(command_.VerifyFlashRom(0x140E, std::uint8_t{1}));
    EXPECT_EQ(printer_.TakeSent(), read);
    QueueText("0000140E05");
    EXPECT_FALSE(command_.VerifyFlashRom(0x140E, std::uint8_t{1}));
    EXPECT_EQ(printer_.TakeSent(), read);
    // A failed read is no answer: it throws.
    ExpectError([&] { command_.VerifyFlashRom(0x140E, std::uint8_t{1}); }, 3, "ReadFlashRom", 120,
                "return address is incorrect");
}

TEST_F(Tarvo7FACommandTest, CheckReturnAddressReadsEightHexDigits)
{
    struct Case
    {
        const char* reply;
        std::uint32_t address;
        bool match;
    };
    const Case cases[] = {
        {"0000140E01", 0x140E, true},
        {"0000140E01", 0x140F, false},
        {"0000140e", 0x140E, true},
        {"FFFFFFFF", 0xFFFFFFFF, true},
        {"0000140", 0x140, false}, // ends before the eighth digit
        {"", 0, false},
        {"00001G0E", 0x10E, false}, // a letter that is no digit is no address
        {"0000 40E", 0x40E, false},
        {"+000140E", 0x140E, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(command_.CheckReturnAddress(c.address, c.reply), c.match) << c.reply;
    }
    EXPECT_FALSE(command_.CheckReturnAddress(0, nullptr));
}

TEST_F(Tarvo7FACommandTest, CommandsWithoutRepliesSendTheirPackets)
{
    struct Case
    {
        const char* name;
        std::function<void(Tarvo7FACommand&)> run;
        Bytes expected;
        std::vector<DWORD> pauses;
    };
    const Case cases[] = {
        {"SendCommand27",
         [](auto& c) { c.SendCommand27(0x5A); },
         Packet(0x7C, 0x27, {0x5A}),
         {100}},
        {"SendCommand08", [](auto& c) { c.SendCommand08(); }, Packet(0x7C, 0x08, {0x01}), {100}},
        {"HeadCleanning",
         [](auto& c) {
             c.HeadCleanning(2, {false, true, false, false, true, false});
         },
         Packet(0x7D, 0x40, {0, 0, 2, 0, 0, 2, 0}),
         {}},
        {"HeadCleanning all",
         [](auto& c) {
             c.HeadCleanning(3, {true, true, true, true, true, true});
         },
         Packet(0x7D, 0x40, {0, 3, 3, 3, 3, 3, 3}),
         {}},
        {"SendCommand02",
         [](auto& c) { c.SendCommand02(0x0A0B0C0D, 1); },
         [] {
             Bytes b = Packet(0x7D, 0x02, {1, 2, 0x0D, 0x0C, 0x0B, 0x0A, 1, 0, 0, 0, 0});
             Append(b, Packet(0x7D, 0x89, {}));
             return b;
         }(),
         {}},
        {"SendCommand02 of 0", [](auto& c) { c.SendCommand02(0, 4); }, {}, {}},
        {"Mode88On", [](auto& c) { c.Mode88On(); }, Packet(0x7D, 0x88, {1}), {}},
        {"Mode88Off", [](auto& c) { c.Mode88Off(); }, Packet(0x7D, 0x88, {0}), {}},
        {"Mode43 on twice, off twice",
         [](auto& c) {
             c.Mode43On();
             c.Mode43On();
             c.Mode43Off();
             c.Mode43Off();
         },
         [] {
             Bytes b = Packet(0x7C, 0x43, {1});
             Append(b, Packet(0x7C, 0x43, {0}));
             return b;
         }(),
         {}},
    };
    std::size_t pausesBefore = 0;
    for (const auto& c : cases) {
        c.run(command_);
        EXPECT_EQ(printer_.TakeSent(), c.expected) << c.name;
        const auto pauses = printer_.Pauses();
        EXPECT_EQ(std::vector<DWORD>(pauses.begin() + static_cast<std::ptrdiff_t>(pausesBefore),
                                     pauses.end()),
                  c.pauses)
            << c.name;
        pausesBefore = pauses.size();
    }
    // The two 100 ms waits each read one status reply: the default, ready.
    EXPECT_TRUE(printer_.RepliesUsedUp());
}

TEST_F(Tarvo7FACommandTest, HeadCleanningRefusesLevelsOutsideOneToThreeBeforeSending)
{
    for (int level : {0, 4, -1}) {
        ExpectError(
            [&] {
                command_.HeadCleanning(level, {true, true, true, true, true, true});
            },
            3, "HeadCleanning", 77, "Cleanning Level must be CL1 or CL2 or CL3");
    }
    EXPECT_TRUE(printer_.TakeSent().empty());
}

TEST_F(Tarvo7FACommandTest, DestructorLeavesMode43WhenOn)
{
    {
        Tarvo7FACommand command(printer_.Channel());
        command.Mode43On();
    }
    Bytes expected = Packet(0x7C, 0x43, {1});
    Append(expected, Packet(0x7C, 0x43, {0}));
    EXPECT_EQ(printer_.TakeSent(), expected);
    {
        Tarvo7FACommand idle(printer_.Channel());
    }
    EXPECT_TRUE(printer_.TakeSent().empty());
}

TEST_F(Tarvo7FACommandTest, BlockReadSendsSixtyFourBytePiecesAndJoinsTheReplies)
{
    const auto data = Sequence(130, 3);
    printer_.Channel()->SetDummyMemoryReply32(data, 0x2000);
    EXPECT_EQ(command_.ReadFlashRom(0x2000, 130), data);
    Bytes expected = ReadPacket(0x2000, 64);
    Append(expected, ReadPacket(0x2040, 64));
    Append(expected, ReadPacket(0x2080, 2));
    EXPECT_EQ(printer_.TakeSent(), expected);
    EXPECT_TRUE(printer_.RepliesUsedUp());

    // Lower-case digits are as good as upper-case ones.
    QueueText("0000300Aab0F");
    EXPECT_EQ(command_.ReadFlashRom(0x300A, 2), (Bytes{0xAB, 0x0F}));

    EXPECT_TRUE(command_.ReadFlashRom(0x2000, 0).empty());
    printer_.TakeSent();
    ExpectError([&] { command_.ReadFlashRom(0x2000, -1); }, 20, "ReadFlashRom", 229,
                "Receive data size is incorrect");
    EXPECT_TRUE(printer_.TakeSent().empty());
}

TEST_F(Tarvo7FACommandTest, BlockReadLargerThanTheFlashIsRefusedBeforeAnythingIsSent)
{
    for (const int size : {Tarvo7FACommand::FlashSize + 1, std::numeric_limits<int>::max()}) {
        ExpectError([&] { command_.ReadFlashRom(0, size); }, 20, "ReadFlashRom", 229,
                    "Receive data size is incorrect");
        EXPECT_TRUE(printer_.TakeSent().empty()) << size;
    }
    // The whole flash may be asked for: the first piece goes out.
    ExpectError([&] { command_.ReadFlashRom(0, Tarvo7FACommand::FlashSize); }, 3, "ReadFlashRom",
                213, "return address is incorrect");
    EXPECT_EQ(printer_.TakeSent(), ReadPacket(0, 64));
}

TEST_F(Tarvo7FACommandTest, ReadsRefuseRepliesOfTheWrongLengthAddressOrCharacters)
{
    struct Case
    {
        const char* name;
        std::string reply; // empty: nothing queued, the default reply answers
        int size;          // 0: the byte read
    };
    const Case cases[] = {
        {"nothing prepared", "", 2},
        {"nothing prepared", "", 0},
        {"one digit short", "000019C5123", 2},
        {"one digit long", "000019C512345", 2},
        {"byte read too long", "000019C51234", 0},
        {"another address", "000019C61234", 2},
        {"another address", "000019C612", 0},
        {"no hex digit in the data", "000019C512G4", 2},
        {"no hex digit in the data", "000019C5 1", 0},
        {"NUL in the address",
         std::string("0000\0"
                     "9C51234",
                     12),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.reply.empty()) QueueText(c.reply);
        if (c.size == 0) {
            ExpectError([&] { command_.ReadFlashRom(0x19C5); }, 3, "ReadFlashRom", 120,
                        "return address is incorrect");
        } else {
            ExpectError([&] { command_.ReadFlashRom(0x19C5, c.size); }, 3, "ReadFlashRom", 213,
                        "return address is incorrect");
        }
        EXPECT_TRUE(printer_.RepliesUsedUp()) << c.name;
    }
}

TEST_F(Tarvo7FACommandTest, ByteReadSendsTheAddressAndReturnsTheByte)
{
    QueueText("0000140E01");
    EXPECT_EQ(command_.ReadFlashRom(0x140E), 1);
    EXPECT_EQ(printer_.TakeSent(), Packet(0x7C, 0x01, {0x0E, 0x14, 0x00, 0x00}));
    QueueText("0000140E01");
    EXPECT_EQ(command_.ReadCIDStatus(), 1);
    EXPECT_EQ(printer_.TakeSent(), Packet(0x7C, 0x01, {0x0E, 0x14, 0x00, 0x00}));
}

TEST_F(Tarvo7FACommandTest, BlockWriteSendsGuardedPiecesThenReadsEverythingBack)
{
    const auto data = Sequence(130, 9);
    command_.WriteFlashRom(0x3000, data);
    Bytes expected = WritePackets(0x3000, data);
    ASSERT_EQ(CountPackets(expected, 0x07), 2);
    Append(expected, ReadPackets(0x3000, 130));
    EXPECT_EQ(printer_.TakeSent(), expected);
    EXPECT_TRUE(printer_.RepliesUsedUp());

    command_.WriteFlashRom(0x3000, data.data(), 0);
    EXPECT_TRUE(printer_.TakeSent().empty());
}

TEST_F(Tarvo7FACommandTest, BlockWriteWhoseReadBackDiffersFailsAfterAllPackets)
{
    const auto data = Sequence(130, 9);
    auto changed = data;
    changed[70] ^= 0x01;
    // Replies read before those that the write queues: the last block first.
    QueueTextFirst(MemoryReplyText(0x3080, Bytes(changed.begin() + 128, changed.end())));
    QueueTextFirst(MemoryReplyText(0x3040, Bytes(changed.begin() + 64, changed.begin() + 128)));
    QueueTextFirst(MemoryReplyText(0x3000, Bytes(changed.begin(), changed.begin() + 64)));
    ExpectError([&] { command_.WriteFlashRom(0x3000, data); }, 20, "WriteFlashRom", 317,
                "Can not Write data");
    Bytes expected = WritePackets(0x3000, data);
    Append(expected, ReadPackets(0x3000, 130));
    EXPECT_EQ(printer_.TakeSent(), expected);
}

TEST_F(Tarvo7FACommandTest, ByteWriteIsReadBack)
{
    Bytes guard(Tarvo7FACommand::WriteGuard.begin(), Tarvo7FACommand::WriteGuard.end());
    command_.WriteFlashRom(0x140E, std::uint8_t{0x7F});
    Bytes data = {0x0E, 0x14, 0x00, 0x00, 0x7F};
    Append(data, guard);
    Bytes expected = Packet(0x7C, 0x02, data);
    Append(expected, Packet(0x7C, 0x01, {0x0E, 0x14, 0x00, 0x00}));
    EXPECT_EQ(printer_.TakeSent(), expected);
    EXPECT_TRUE(printer_.RepliesUsedUp());

    QueueTextFirst("0000140E05");
    ExpectError([&] { command_.WriteFlashRom(0x140E, std::uint8_t{0x7F}); }, 20, "WriteFlashRom",
                172, "Can not Write data");
}

TEST_F(Tarvo7FACommandTest, WriteCIDWritesHeaderAndCidAtTheCidBlock)
{
    const auto cid = Sequence(216, 1);
    command_.WriteCID(cid, time_);
    Bytes block = {'C', 'I', 'D', 0x00, 0x01, 0x00, 0xEA, 0x07, 11,   30,
                   13,  5,   9,   0x00, 0x02, 0x03, 0x0C, 0x06, 0xD8, 0x00};
    Append(block, cid);
    Bytes expected = WritePackets(0x1400, block);
    EXPECT_EQ(CountPackets(expected, 0x07), 2);
    Append(expected, ReadPackets(0x1400, 236));
    const auto sent = printer_.TakeSent();
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(CountPackets(sent, 0x06), 4);

    // The read-back of the write has taken the replies that the write queued.
    ExpectError([&] { command_.ReadCID(); }, 3, "ReadFlashRom", 213, "return address is incorrect");
    printer_.TakeSent();

    // The header always tells 216 bytes; a CID of another length is refused
    // before anything is written.
    for (const std::size_t size : {std::size_t{0}, std::size_t{215}, std::size_t{217}}) {
        ExpectError([&] { command_.WriteCID(Sequence(size, 1), time_); }, 3, "WriteCID", 0,
                    "Internal error.");
        EXPECT_TRUE(printer_.TakeSent().empty()) << size;
    }
    EXPECT_TRUE(printer_.RepliesUsedUp());
}

TEST_F(Tarvo7FACommandTest, WriteHeadCorrectionWritesTheHeaderAndRecordsThenCommand08)
{
    const auto records = Sequence(144 * 65, 2);
    command_.WriteHeadCorrection(records, time_);
    Bytes block = {'R',  'C',  'H',  'C',  0x01, 0x00, 0xEA, 0x07, 11,   30,   13,
                   5,    9,    0x00, 0x03, 0x0C, 0x02, 0x03, 0x41, 0x00, 0x08, 0x01,
                   0x02, 0x03, 0x00, 0x00, 0x01, 0x0C, 0x01, 0x02, 0x03, 0x04, 0x05,
                   0x07, 0x0B, 0x0E, 0x0F, 0x09, 0x0D, 0x01, 0x02, 0x00, 0x01, 0x02};
    for (int k = 0; k < 64; ++k) block.push_back(static_cast<std::uint8_t>(4 * k));
    block.push_back(0xFF);
    ASSERT_EQ(block.size(), 109u);
    Append(block, records);
    Bytes expected = WritePackets(0x5800, block);
    Append(expected, ReadPackets(0x5800, 9469));
    Append(expected, Packet(0x7C, 0x08, {0x01}));
    const auto sent = printer_.TakeSent();
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(CountPackets(sent, 0x07), 74);
    EXPECT_EQ(CountPackets(sent, 0x06), 148);
    EXPECT_EQ(printer_.Pauses(), std::vector<DWORD>{100});
    EXPECT_TRUE(printer_.RepliesUsedUp());
}

class WriteCIDFromHIDTest : public Tarvo7FACommandTest
{
protected:
    Bytes StatusWriteAndCommand()
    {
        Bytes data = {0x0E, 0x14, 0x00, 0x00, 0x00};
        data.insert(data.end(), Tarvo7FACommand::WriteGuard.begin(),
                    Tarvo7FACommand::WriteGuard.end());
        Bytes expected = Packet(0x7C, 0x02, data);
        Append(expected, Packet(0x7C, 0x01, {0x0E, 0x14, 0x00, 0x00}));
        Append(expected, Packet(0x7D, 0x26, {0x01}));
        Append(expected, Packet(0x7C, 0x01, {0x0E, 0x14, 0x00, 0x00}));
        return expected;
    }
};

TEST_F(WriteCIDFromHIDTest, ClearsTheStatusRunsTheCommandAndLeavesTheCidFileToRead)
{
    std::string numbers;
    Bytes cid;
    for (int i = 0; i < 236; ++i) {
        numbers += std::to_string(i * 3 + 1000) + (i % 10 == 9 ? "\n" : " ");
        cid.push_back(static_cast<std::uint8_t>(i * 3 + 1000));
    }
    printer_.Folder().Write("offline/cid_from_hid.txt", numbers);
    command_.WriteCIDFromHID();
    EXPECT_EQ(printer_.TakeSent(), StatusWriteAndCommand());
    EXPECT_EQ(printer_.Pauses(), std::vector<DWORD>{100});

    EXPECT_EQ(command_.ReadCID(), cid);
    EXPECT_EQ(printer_.TakeSent(), ReadPackets(0x1400, 236));
    EXPECT_TRUE(printer_.RepliesUsedUp());
}

TEST_F(WriteCIDFromHIDTest, FailsWhenTheStatusStaysZeroOrTheCidFileIsMissing)
{
    // Read-back of the cleared status, the status wait, then the status: 0.
    QueueText("0000140E00");
    printer_.Channel()->SetDummyReplyData(Bytes{0x03, 0x00, 0x01, 0x01, 0x04});
    QueueText("0000140E00");
    ExpectError([&] { command_.WriteCIDFromHID(); }, 3, "WriteCIDFromHID", 351,
                "can not get CID from HID");
    EXPECT_EQ(printer_.TakeSent(), StatusWriteAndCommand());
    // What the failed run queued for itself is left over; drop it.
    while (!printer_.RepliesUsedUp()) {
    }

    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { command_.WriteCIDFromHID(); }, 3, "YenoCommunication::Printer::CreateDummyCidFromHID",
        694, "Can not Read cid_from_hid.txt");
}

TEST_F(Tarvo7FACommandTest, ReadSensorValueAsksThenReadsTwoBytes)
{
    const std::uint8_t offline[2] = {0x10, 0x02};
    EXPECT_EQ(command_.ReadSensorValue(34, offline), 0x0210);
    Bytes expected = Packet(0x7D, 0xF1, {34});
    Append(expected, ReadPacket(0x19C5, 2));
    EXPECT_EQ(printer_.TakeSent(), expected);
    EXPECT_TRUE(printer_.RepliesUsedUp());
    EXPECT_TRUE(printer_.Pauses().empty());
}

} // namespace
