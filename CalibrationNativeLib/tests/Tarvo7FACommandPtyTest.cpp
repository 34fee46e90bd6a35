// The factory commands against a stand-in printer on a pseudo-terminal with
// a flash image of its own, opened through the USB printer device as a real
// printer is.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "TestSupport/PtyFlashPrinter.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/DateTime.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace {

using CalibrationNativeLib::Tarvo7FACommand;
using TestSupport::PtyFlashPrinter;
using Bytes = std::vector<std::uint8_t>;
using YenoCommonNative::YenoRuntimeException;

Bytes Sequence(std::size_t count, std::uint8_t first)
{
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(first + i * 5);
    return out;
}

class Tarvo7FACommandPtyTest : public ::testing::Test
{
protected:
    PtyFlashPrinter& Stand() { return printer_.Stand(); }
    // The image is untouched (erased) just outside [address, address + size).
    void ExpectOnlyBlockWritten(std::uint32_t address, std::size_t size, const Bytes& block)
    {
        EXPECT_EQ(Stand().Flash(address, size), block);
        EXPECT_EQ(Stand().Flash(address - 16, 16), Bytes(16, 0xFF));
        EXPECT_EQ(Stand().Flash(address + static_cast<std::uint32_t>(size), 16), Bytes(16, 0xFF));
    }

    TestSupport::UsbFlashPrinter printer_{Tarvo7FACommand::ModelBytes, Tarvo7FACommand::WriteGuard};
    Tarvo7FACommand command_{printer_.Channel()};
    const YenoCommonNative::DateTime time_{2026, 11, 30, 13, 5, 9};
};

TEST_F(Tarvo7FACommandPtyTest, WriteCIDLeavesTheCidBlockInFlashInTwoWritesAndFourReads)
{
    const auto cid = Sequence(216, 1);
    command_.WriteCID(cid, time_);
    Bytes block = {'C', 'I', 'D', 0x00, 0x01, 0x00, 0xEA, 0x07, 11,   30,
                   13,  5,   9,   0x00, 0x02, 0x03, 0x0C, 0x06, 0xD8, 0x00};
    block.insert(block.end(), cid.begin(), cid.end());
    ExpectOnlyBlockWritten(0x1400, 236, block);
    EXPECT_EQ(Stand().Count(0x07), 2);
    EXPECT_EQ(Stand().Count(0x06), 4);
    // What the printer holds now reads back as it was written.
    EXPECT_EQ(command_.ReadCID(), block);
}

TEST_F(Tarvo7FACommandPtyTest, WriteHeadCorrectionLeavesTheBlockInFlashIn74WritesAnd148Reads)
{
    const auto records = Sequence(144 * 65, 3);
    command_.WriteHeadCorrection(records, time_);
    const auto block = Stand().Flash(0x5800, 109 + records.size());
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 8),
              (Bytes{'R', 'C', 'H', 'C', 1, 0, 0xEA, 0x07}));
    EXPECT_EQ(block[108], 0xFF);
    EXPECT_EQ(Bytes(block.begin() + 109, block.end()), records);
    ExpectOnlyBlockWritten(0x5800, block.size(), block);
    EXPECT_EQ(Stand().Count(0x07), 74);
    EXPECT_EQ(Stand().Count(0x06), 148);
    EXPECT_EQ(Stand().Codes().back(), 0x08);
}

TEST_F(Tarvo7FACommandPtyTest, AChangedByteInAWriteFailsTheWrite)
{
    const auto data = Sequence(300, 7);
    Stand().ChangeWrittenByteAt(0x3000 + 200);
    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { command_.WriteFlashRom(0x3000, data); }, 20,
        "CalibrationNativeLib::Tarvo7FACommand::WriteFlashRom", 317, "Can not Write data");
    // Every packet went out before the read-back found it.
    EXPECT_EQ(Stand().Count(0x07), 3);
    EXPECT_EQ(Stand().Count(0x06), 5);

    Stand().ChangeWrittenByteAt(0x140E);
    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { command_.WriteFlashRom(0x140E, std::uint8_t{0}); }, 20,
        "CalibrationNativeLib::Tarvo7FACommand::WriteFlashRom", 172, "Can not Write data");
}

TEST_F(Tarvo7FACommandPtyTest, AnAnswerForAnotherAddressFailsTheRead)
{
    Stand().AnswerForAddressOffset(64);
    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { command_.ReadFlashRom(0x1400, 128); }, 3,
        "CalibrationNativeLib::Tarvo7FACommand::ReadFlashRom", 213, "return address is incorrect");
    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { command_.ReadFlashRom(0x1400); }, 3,
        "CalibrationNativeLib::Tarvo7FACommand::ReadFlashRom", 120, "return address is incorrect");
}

TEST_F(Tarvo7FACommandPtyTest, ThePrinterComputesItsCidAndReadsItsSensor)
{
    auto block = Sequence(236, 11);
    Stand().SetCidFromHid(block);
    Stand().SetFlash(0x140E, {0x00});
    command_.WriteCIDFromHID();
    block[14] = 1; // the status the printer sets in the header
    EXPECT_EQ(command_.ReadCID(), block);

    Stand().SetSensorValue(0x0321);
    const std::uint8_t offline[2] = {0x10, 0x00};
    EXPECT_EQ(command_.ReadSensorValue(34, offline), 0x0321);
}

// Mode 43 on: the destructor has to send the switch back, and cannot.
TEST_F(Tarvo7FACommandPtyTest, ADestructorWhoseWriteFailsLetsTheEarlierFailureThrough)
{
    try {
        Tarvo7FACommand command(printer_.Channel());
        command.Mode43On();
        printer_.Unplug();
        command.HeadCleanning(1, {true, false, false, false, false, false});
        ADD_FAILURE() << "no exception";
    } catch (const YenoRuntimeException& e) {
        EXPECT_EQ(e.Function(), "YenoCommunication::Printer::SendData");
        EXPECT_EQ(std::string(e.what()).rfind("Can not write to USB port", 0), 0u) << e.what();
    }
}

TEST_F(Tarvo7FACommandPtyTest, ADestructorWhoseWriteFailsThrowsNothing)
{
    auto command = std::make_unique<Tarvo7FACommand>(printer_.Channel());
    command->Mode43On();
    printer_.Unplug();
    EXPECT_NO_THROW(command.reset());
}

} // namespace
