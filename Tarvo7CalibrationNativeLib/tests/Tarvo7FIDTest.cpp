/*
 * Exercises how Tarvo7FID gets its values, against a simulated printer. Given a command, the
 * constructor looks up printer_access in settings.ini: 0 takes F1M and F2M from the same file,
 * while 1 or -1 reads two flash bytes from the printer. Given a path, it fills fid_ from that file
 * instead. All reading happens during construction, so a test has to write its settings and queue
 * its replies beforehand.
 */
#include <gtest/gtest.h>

#include <string>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7FID.h"
#include "TestSupport/FactoryCommandTest.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace {

using CalibrationNativeLib::Tarvo7FACommand;
using Tarvo7CalibrationNativeLib::Tarvo7FID;
using TestSupport::Bytes;

class Tarvo7FIDTest : public ::testing::Test
{
protected:
    void Settings(const std::string& text) { printer_.Folder().Write("settings.ini", text); }
    void QueueByte(std::uint32_t address, std::uint8_t value)
    {
        // A reply carries the address it answers for, and the flash read checks it, so replies
        // must be queued in the order of the reads.
        printer_.Channel()->SetDummyReplyData(
            TestSupport::BytesOf(TestSupport::MemoryReplyText(address, {value})));
    }
    Bytes ByteRead(std::uint32_t address)
    {
        return TestSupport::FactoryPacket(Tarvo7FACommand::ModelBytes, 0x7C, 0x01,
                                          TestSupport::LittleEndian32(address));
    }

    TestSupport::SimulatedPrinter printer_;
    // The initializer uses printer_.Channel(), so this member must stay declared after printer_.
    std::shared_ptr<YenoCommunication::FACommand> command_ =
        std::make_shared<Tarvo7FACommand>(printer_.Channel());
};

TEST_F(Tarvo7FIDTest, AccessOffTakesThePairFromSettingsAndSendsNothing)
{
    // Section and key names in either case, blanks round the equals sign and a trailing ; comment
    // must all be accepted.
    Settings("[access]\nprinter_access = 0\n[FID]\nF1M=55\nf2m=60 ; head 1\n");
    const Tarvo7FID fid(command_);
    EXPECT_EQ(fid.f1m_, 55);
    EXPECT_EQ(fid.f2m_, 60);
    EXPECT_EQ(fid.fid_, std::make_pair(-1, -1));
    EXPECT_TRUE(printer_.TakeSent().empty());
}

TEST_F(Tarvo7FIDTest, AnyOtherAccessReadsTheTwoFlashBytesInOrder)
{
    for (const char* access : {"1", "-1"}) {
        SCOPED_TRACE(access);
        Settings(std::string("[ACCESS]\nPRINTER_ACCESS=") + access + "\n");
        QueueByte(5018, 42);
        // 255 is the top of the byte's range and must come back as 255, not as -1.
        QueueByte(5064, 255);
        const Tarvo7FID fid(command_);
        EXPECT_EQ(fid.f1m_, 42);
        EXPECT_EQ(fid.f2m_, 255);
        EXPECT_EQ(fid.fid_, std::make_pair(-1, -1));
        // 0x139A is 5018 and 0x13C8 is 5064. The second pass expects these two packets alone, so
        // TakeSent must also empty the record of sent bytes.
        Bytes expected = ByteRead(0x139A);
        TestSupport::Append(expected, ByteRead(0x13C8));
        EXPECT_EQ(printer_.TakeSent(), expected);
        EXPECT_TRUE(printer_.RepliesUsedUp());
    }
}

TEST_F(Tarvo7FIDTest, BadSettingsFailBeforeAnythingReachesThePrinter)
{
    struct Case
    {
        const char* settings; // nullptr: no settings.ini
        int code;
        const char* function;
    };
    const char* read = "YenoCommonNative::IniFile::Read";
    // The case without a file has to run first, because the later ones leave a settings.ini in the
    // shared folder. The second case fails for its missing printer_access although both FID values
    // are present.
    const Case cases[] = {
        {nullptr, 12, "YenoCommonNative::IniFile::FullPath"},
        {"[FID]\nF1M=1\nF2M=2\n", 1, read},
        {"[ACCESS]\nprinter_access=on\n", 1, read},
        {"[ACCESS]\nprinter_access=0\n[FID]\nF1M=5.5\nF2M=2\n", 1, read},
        {"[ACCESS]\nprinter_access=0\n[FID]\nF1M=5\nF2M=x2\n", 1, read},
        {"[ACCESS]\nprinter_access=0\n[FID]\nF1M=5\n", 1, read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no file");
        if (c.settings) Settings(c.settings);
        try {
            Tarvo7FID fid(command_);
            ADD_FAILURE() << "no exception";
        } catch (const YenoCommonNative::YenoRuntimeException& e) {
            EXPECT_EQ(static_cast<int>(e.Code()), c.code);
            EXPECT_EQ(e.Function(), c.function);
            if (c.code == 1) {
                EXPECT_STREQ(e.what(), "IniFile Read Error");
            }
        }
        EXPECT_TRUE(printer_.TakeSent().empty());
    }
}

TEST_F(Tarvo7FIDTest, AFailedFlashReadStopsTheConstruction)
{
    Settings("[ACCESS]\nprinter_access=1\n");
    QueueByte(5018, 42);
    // The second read asks for 5064 but gets a reply for 5018, so the address check fails.
    QueueByte(5018, 43);
    TestSupport::ExpectFailure<YenoCommonNative::YenoRuntimeException>(
        [&] { Tarvo7FID fid(command_); }, 3, "CalibrationNativeLib::Tarvo7FACommand::ReadFlashRom",
        120, "return address is incorrect");
}

TEST_F(Tarvo7FIDTest, PathConstructorReadsTheFidFile)
{
    const Tarvo7FID fid(TestSupport::Wide(printer_.Folder().Write("fid.txt", "12,34\n")));
    EXPECT_EQ(fid.fid_, std::make_pair(12, 34));
    EXPECT_EQ(fid.f1m_, 0);
    EXPECT_EQ(fid.f2m_, 0);
}

} // namespace
