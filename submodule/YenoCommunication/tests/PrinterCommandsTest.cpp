#include <gtest/gtest.h>

#include "PrinterTestSupport.h"
#include "WriteInPieces.h"
#include "YenoCommunication/Printer.h"
#include "win32/Error.h"

namespace {

using namespace PrinterTests;
using TestSupport::ExpectFailure;
using YenoCommonNative::YenoRuntimeException;
using YenoCommunication::Printer;

using PrinterCommandsTest = OfflinePrinterTest;

TEST_F(PrinterCommandsTest, StatusPayloadIsReadyOnlyForTypeOneLengthOneValueFour)
{
    struct Case
    {
        Bytes payload;
        bool ready;
    };
    const Case cases[] = {
        {{0x03, 0x00, 0x01, 0x01, 0x04}, true},
        {{0x03, 0x00, 0x01, 0x01, 0x02}, false},
        {{0x00, 0x00}, false},
        {{0x00, 0x00, 0x01, 0x01, 0x04}, false},                  // no field area
        {{0x06, 0x00, 0x05, 0x01, 0x09, 0x01, 0x01, 0x04}, true}, // first field skipped
        {{0x02, 0x00, 0x01, 0x02, 0x04, 0x00}, false},            // type 1 of length 2
        {{0x05, 0x00, 0x05, 0x00, 0x01, 0x01, 0x04}, true},       // empty field before
        {{0x05, 0x00, 0x01, 0x02, 0x04, 0x04, 0x01}, false},      // next field past L
        {{0x40, 0x00, 0x05, 0x01, 0x09}, false},                  // L past the end, no ready field
        {{0x40, 0x00, 0x05, 0x30, 0x09}, false},                  // a field's length past the end
        {{0x40, 0x00, 0x01, 0x01}, false},                        // the ready value cut off
        {{0x40, 0x00, 0x05}, false},                              // the length byte cut off
        {{0x03}, false},
        {{0xFF, 0xFF, 0x02, 0xFF, 0x01, 0x01, 0x04}, false},
    };
    Printer printer(false, L"N");
    for (const Case& c : cases) {
        // Each payload is queued on its own, so a read past it would leave
        // its heap block (the address sanitiser build reports it).
        printer.SetDummyReplyData(c.payload);
        EXPECT_EQ(printer.IsReady(), c.ready) << ::testing::PrintToString(c.payload);
    }
    EXPECT_TRUE(printer.IsReady()); // nothing queued: the ready default
}

TEST_F(PrinterCommandsTest, WaitUntilReadySleepsBeforeEachStatusRead)
{
    Printer printer(false, L"N");
    printer.WaitUntilReady(100);
    EXPECT_EQ(time_.Pauses(), (std::vector<DWORD>{100}));

    const Bytes busy = {0x03, 0x00, 0x01, 0x01, 0x02};
    printer.SetDummyReplyData(busy);
    printer.SetDummyReplyData(busy);
    printer.WaitUntilReady(500);
    EXPECT_EQ(time_.Pauses(), (std::vector<DWORD>{100, 500, 500, 500}));
}

TEST_F(PrinterCommandsTest, WaitUntilReadyGivesUpAfterThirtyMinutesOfBusyReplies)
{
    const Bytes busy = {0x03, 0x00, 0x01, 0x01, 0x02};
    const int pollsInThirtyMinutes = Printer::ReadyTimeoutMilliseconds / 500;
    {
        // Ready at the last poll before the bound.
        Printer printer(false, L"N");
        for (int i = 0; i < pollsInThirtyMinutes - 1; ++i) printer.SetDummyReplyData(busy);
        printer.WaitUntilReady(500);
        EXPECT_EQ(time_.Pauses().size(), static_cast<std::size_t>(pollsInThirtyMinutes));
    }
    Printer printer(false, L"N");
    for (int i = 0; i < pollsInThirtyMinutes + 5; ++i) printer.SetDummyReplyData(busy);
    const std::size_t before = time_.Pauses().size();
    ExpectFailure<YenoRuntimeException>([&] { printer.WaitUntilReady(500); }, 3,
                                        "YenoCommunication::Printer::WaitUntilReady", 0,
                                        "Printer is not ready");
    EXPECT_EQ(time_.Pauses().size() - before, static_cast<std::size_t>(pollsInThirtyMinutes));
}

TEST_F(PrinterCommandsTest, SystemClockSetDuringTheWaitDoesNotMoveTheBound)
{
    const Bytes busy = {0x03, 0x00, 0x01, 0x01, 0x02};
    const int pollsInThirtyMinutes = Printer::ReadyTimeoutMilliseconds / 500;
    bool changed = false;
    const auto changeOnceBy = [&](LONGLONG milliseconds) {
        changed = false;
        time_.OnPause([&, milliseconds](DWORD) {
            if (!changed) time_.ChangeSystemClock(milliseconds);
            changed = true;
        });
    };
    {
        // Set forward past the bound while a ready status is on its way.
        changeOnceBy(31 * 60 * 1000);
        Printer printer(false, L"N");
        printer.SetDummyReplyData(busy);
        const std::size_t before = time_.Pauses().size();
        printer.WaitUntilReady(500);
        EXPECT_EQ(time_.Pauses().size() - before, 2u);
    }
    // Set back two hours: the bound still comes after thirty minutes of
    // pauses, long before the busy replies run out.
    changeOnceBy(-2 * 3600 * 1000);
    Printer printer(false, L"N");
    for (int i = 0; i < 2 * pollsInThirtyMinutes; ++i) printer.SetDummyReplyData(busy);
    const std::size_t before = time_.Pauses().size();
    ExpectFailure<YenoRuntimeException>([&] { printer.WaitUntilReady(500); }, 3,
                                        "YenoCommunication::Printer::WaitUntilReady", 0,
                                        "Printer is not ready");
    EXPECT_EQ(time_.Pauses().size() - before, static_cast<std::size_t>(pollsInThirtyMinutes));
    time_.OnPause({});
}

TEST_F(PrinterCommandsTest, WrapFrameTakesTheSecondPrefixFromOneWriteUnit)
{
    Printer printer(false, L"N");
    const std::size_t limit = 0x100000 - 20;
    for (const std::size_t n : {std::size_t{0}, limit - 1, limit, limit + 1}) {
        const Bytes payload(n, 0x5A);
        const Bytes frame = printer.WrapPacket(payload);
        ASSERT_EQ(frame.size(), n + 20);
        const Bytes prefix(frame.begin(), frame.begin() + 6);
        EXPECT_EQ(prefix, (n >= limit ? Bytes{0x10, 0x4A, 0x28, 0x46, 0x4C, 0x50}
                                      : Bytes{0x10, 0x4A, 0x28, 0x46, 0x45, 0x50}))
            << n;
        EXPECT_EQ(Bytes(frame.begin() + 6, frame.end() - 14), payload);
        EXPECT_EQ(TextOf(Bytes(frame.end() - 14, frame.end())),
                  std::string("\x1B(R\x09\0\0TRUVELKA", 14));
    }
}

TEST_F(PrinterCommandsTest, TextLineIsInTheAnsiCodePage)
{
    TestSupport::ScopedAnsiCodePage shiftJis(932);
    ASSERT_TRUE(shiftJis.Ok());
    {
        Printer printer(true, L"J");
        printer.SendCommand(L"\u65E5\u4ED8 2025");
    }
    const std::string capture = Capture("J_ReceiveCommand.bin");
    // 24 bytes of framed initialise, then the frame of 1B 40, 4 + 5 bytes, 0D 0A.
    ASSERT_EQ(capture.size(), 24u + 6 + 2 + 9 + 2 + 14);
    EXPECT_EQ(capture.substr(24 + 6, 13), "\x1B@\x93\xFA\x95t 2025\r\n");
}

TEST(AsciiCodeToBinary, ReadsPairsAsStrtolReadsHexadecimal)
{
    struct Case
    {
        std::string text;
        Bytes bytes;
    };
    const Case cases[] = {
        {"0A1bff", {0x0A, 0x1B, 0xFF}},         {"", {}},       {"1G", {0x01}}, {"G1", {0x00}},
        {" 1+1-1x1", {0x00, 0x00, 0x00, 0x00}}, {"00", {0x00}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Printer::AsciiCodeToBinary(BytesOf(c.text)), c.bytes) << c.text;
    }
    ExpectFailure<YenoRuntimeException>([] { Printer::AsciiCodeToBinary(BytesOf("0A1")); }, 20,
                                        "YenoCommunication::Printer::AsciiCodeToBinary", 470,
                                        "unable to convert ascii to binary");
}

TEST(WriteInPieces, SplitsAtTheUnitAndContinuesAfterShortWrites)
{
    struct Case
    {
        std::size_t length;
        DWORD acceptAtMost; // the device's own limit per write
        std::vector<DWORD> asked;
    };
    const Case cases[] = {
        {0x100001, 0x100000, {0x100000, 1}},
        {0x100000, 0x100000, {0x100000}},
        {0x200000, 0x100000, {0x100000, 0x100000}},
        {10, 4, {10, 6, 2}},
        {0, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<DWORD> asked;
        std::size_t taken = 0;
        const bool ok = YenoCommunication::WriteInPieces(
            c.length, 0x100000, [&](std::size_t offset, DWORD size, DWORD* written) {
                EXPECT_EQ(offset, taken);
                asked.push_back(size);
                *written = std::min(size, c.acceptAtMost);
                taken += *written;
                return TRUE;
            });
        EXPECT_TRUE(ok);
        EXPECT_EQ(asked, c.asked) << c.length;
        EXPECT_EQ(taken, c.length);
    }
}

// A print file of 2 GiB or more has no int length; it still goes out whole,
// in the same 1 MiB writes.
TEST(WriteInPieces, LengthsBeyondIntGoOutWhole)
{
    for (const std::size_t length : {std::size_t{0x80000001}, std::size_t{0x100000000} + 5}) {
        std::size_t taken = 0;
        std::size_t writes = 0;
        DWORD last = 0;
        const bool ok = YenoCommunication::WriteInPieces(
            length, 0x100000, [&](std::size_t offset, DWORD size, DWORD* written) {
                EXPECT_EQ(offset, taken);
                ++writes;
                last = size;
                *written = size;
                taken += size;
                return TRUE;
            });
        EXPECT_TRUE(ok);
        EXPECT_EQ(taken, length);
        EXPECT_EQ(writes, length / 0x100000 + 1);
        EXPECT_EQ(last, length % 0x100000);
    }
}

TEST(WriteInPieces, WriteThatTakesNothingOrFailsEndsTheWrite)
{
    int calls = 0;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(
        YenoCommunication::WriteInPieces(8, 0x100000, [&](std::size_t, DWORD, DWORD* written) {
            *written = calls++ == 0 ? 3 : 0;
            return TRUE;
        }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_DEVICE));

    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(YenoCommunication::WriteInPieces(8, 0x100000, [](std::size_t, DWORD, DWORD*) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
}

} // namespace
