#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "PrinterTestSupport.h"
#include "TestSupport/PtyPrinter.h"
#include "TestSupport/UsbFixture.h"
#include "YenoCommunication/Printer.h"
#include "YenoCommunication/USBPrinterList.h"
#include "YenoPlatform/PlatformControl.h"

namespace {

using namespace PrinterTests;
using TestSupport::ExpectFailure;
using TestSupport::PtyPrinter;
using TestSupport::UsbDeviceSpec;
using TestSupport::UsbInterfaceSpec;
using YenoCommonNative::YenoRuntimeException;
using YenoCommunication::Printer;
using YenoCommunication::SelectedPrinter;

const std::string DeviceId = "MFG:VORAN;CMD:ESCPL2,BDC;MDL:Model-X;CLS:PRINTER;";

UsbDeviceSpec MakerPrinter(const std::string& product, int lp,
                           const std::string& manufacturer = "VORAN")
{
    UsbDeviceSpec spec;
    spec.vendorId = 0x1234;
    spec.productId = static_cast<std::uint16_t>(0x1100 + lp);
    spec.manufacturer = manufacturer;
    spec.product = product;
    spec.serial = "SN" + std::to_string(lp);
    spec.interfaces = {UsbInterfaceSpec{0x07, lp, DeviceId}};
    return spec;
}

// A maker printer on port 1 of the root hub, its lp node a stand-in printer
// on a pseudo-terminal. A read of the device waits for the stand-in's reply
// as the driver does (the wait ends as soon as the reply is there; no test
// lets it run out), and the clock moves only when the code under test reads
// it or sleeps.
class OnlinePrinterTest : public ::testing::Test
{
protected:
    OnlinePrinterTest()
    {
        hub_ = usb_.AddRootHub(1, 4);
        device_ = usb_.AddDevice(hub_, 1, MakerPrinter("Model-X", 0));
        pty_ = std::make_unique<PtyPrinter>(usb_.LpNode(0));
    }
    ~OnlinePrinterTest() override { YenoPlatform::SetDeviceReadWait(previousReadWait_); }

    static std::wstring PathOf(const std::wstring& product)
    {
        for (const auto& record : YenoCommunication::USBPrinterList().Printers()) {
            if (record.productName == product) return record.devicePath;
        }
        ADD_FAILURE() << "no such device";
        return L"";
    }
    SelectedPrinter Selected() const { return {L"Model-X", PathOf(L"Model-X")}; }

    // A printer as the printer list hands it out: opened and waited on.
    std::unique_ptr<Printer> ReadyPrinter(bool wrapMode = false)
    {
        auto printer = std::make_unique<Printer>(wrapMode, Selected());
        printer->WaitUntilReady(100);
        return printer;
    }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory inFolder_{folder_.Path()};
    TestSupport::UsbFixture usb_;
    TestSupport::ScopedTimeZone zone_{"UTC0"};
    TestSupport::ManualTime time_;
    DWORD previousReadWait_ = YenoPlatform::SetDeviceReadWait(5000);
    std::string hub_;
    std::string device_;
    std::unique_ptr<PtyPrinter> pty_;
};

TEST_F(OnlinePrinterTest, OpenSendsResetAndInitialiseThenReadsTheReadyStatus)
{
    auto printer = ReadyPrinter();
    EXPECT_TRUE(printer->IsOnline());
    ASSERT_TRUE(pty_->WaitForReceived(ResetAndInitialize().size()));
    EXPECT_EQ(TextOf(pty_->Received()), ResetAndInitialize());
    EXPECT_EQ(time_.Pauses(), (std::vector<DWORD>{100}));

    // The simulated printer's setters leave an online printer alone.
    printer->SetDummyReplyData(Bytes{});
    printer->SetDummyReplyData2(nullptr, 0);
    printer->CreateDummyCidFromHID(nullptr, 5);
    printer->SetDummyMemoryReply32(Bytes{1}, 0);
    // Nothing of it went to a capture file.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(OnlinePrinterTest, EmptyDevicePathIsTheSimulatedPrinterEvenWithThePrinterAttached)
{
    {
        Printer printer(false, SelectedPrinter{L"Model-X", L""});
        EXPECT_FALSE(printer.IsOnline());
    }
    const auto capture = folder_.Path() / "2026-03-14-09-30-00_Model-X_ReceiveCommand.bin";
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(capture), ResetAndInitialize());
    EXPECT_TRUE(pty_->Received().empty());
}

TEST_F(OnlinePrinterTest, WrapModeSendsOnlyTheFramedInitialise)
{
    auto printer = ReadyPrinter(true);
    const std::string frame = std::string("\x10J(FEP\x1B@\x1B@\x1B(R\x09\0\0TRUVELKA", 24);
    ASSERT_TRUE(pty_->WaitForReceived(frame.size()));
    EXPECT_EQ(TextOf(pty_->Received()), frame);
}

TEST_F(OnlinePrinterTest, DeviceIdMustNameTheModelWithinTheBytesReturned)
{
    struct Case
    {
        std::optional<std::string> id; // the interface's ieee1284_id; none: the request fails
        std::wstring name;
        int failureLine; // 0: opens
    };
    const std::string filler(1024 - 11, 'x');
    const Case cases[] = {
        {DeviceId, L"Model-X", 0},
        {"MDL:Model-X Pro;", L"Model-X", 0}, // a leading part of the model passes
        {"MDL:Model-X", L"Model-X", 0},
        {DeviceId, L"model-x", 238}, // case matters
        {"MFG:VORAN;CMD:ESCPL2;", L"Model-X", 238},
        {"MODEL:Model-X;", L"Model-X", 238},
        {filler + "MDL:Model-X", L"Model-X", 0},         // fills the buffer exactly, no NUL
        {"x" + filler + "MDL:Model-X", L"Model-X", 238}, // would need a byte past it
        {std::nullopt, L"Model-X", 232},
    };
    const std::wstring path = PathOf(L"Model-X");
    for (const Case& c : cases) {
        usb_.SetAttribute(device_ + ":1.0", "ieee1284_id",
                          c.id ? std::optional(*c.id + "\n") : std::nullopt);
        if (c.failureLine == 0) {
            EXPECT_NO_THROW(Printer(false, SelectedPrinter{c.name, path})) << *c.id;
            continue;
        }
        ExpectWin32Failure(
            [&] {
                Printer printer(false, SelectedPrinter{c.name, path});
            },
            "YenoCommunication::Printer::Open", c.failureLine, "Can not get printer name");
    }
}

TEST_F(OnlinePrinterTest, DeviceThatCannotBeOpenedFails)
{
    const std::wstring path = PathOf(L"Model-X");
    pty_.reset();
    ExpectWin32Failure(
        [&] {
            Printer printer(false, SelectedPrinter{L"Model-X", path});
        },
        "YenoCommunication::Printer::Open", 225, "Unable to open USB port");
}

TEST_F(OnlinePrinterTest, HeaderReadDropsOtherRepliesAndTheFinalPair)
{
    auto printer = ReadyPrinter();
    const std::string reply = "@BDC PS\r\nEE:";
    pty_->Send(BytesOf(reply));              // only the header: dropped
    pty_->Send(BytesOf("@BDC ST2\r\n\x03")); // another header: dropped
    pty_->Send(BytesOf(reply + ";\f"));      // nothing after the header
    pty_->Send(BytesOf(reply + "0A1B;\f"));
    pty_->Send(BytesOf(reply + "0A1B;")); // no form feed: kept as it is
    const auto* header = reinterpret_cast<const std::uint8_t*>(reply.data());
    EXPECT_EQ(printer->ReceiveData(header, 12), Bytes{});
    EXPECT_EQ(TextOf(printer->ReceiveData(header, 12)), "0A1B");
    EXPECT_EQ(TextOf(printer->ReceiveData(header, 12)), "0A1B;");

    pty_->Send(PtyPrinter::StatusReply({0x03, 0x00, 0x01, 0x01, 0x02}));
    Bytes withoutPair = BytesOf("@BDC ST2\r\n");
    withoutPair.insert(withoutPair.end(), {0x03, 0x00, 0x01, 0x01, 0x04, 0x3B});
    pty_->Send(withoutPair);
    EXPECT_FALSE(printer->IsReady());
    EXPECT_TRUE(printer->IsReady());
    pty_->Send(withoutPair);
    const std::uint8_t* status = PtyPrinter::StatusHeader;
    EXPECT_EQ(printer->ReceiveData(status, 10), (Bytes{0x03, 0x00, 0x01, 0x01, 0x04, 0x3B}));
    pty_->Send(BytesOf("any reply"));
    EXPECT_EQ(TextOf(printer->ReceiveData()), "any reply");

    // With an empty header any reply counts, however short: a one-byte reply
    // has no final pair to look at before its start.
    pty_->Send(Bytes{0x0C});
    EXPECT_EQ(printer->ReceiveData(header, 0), Bytes{0x0C});
    pty_->Send(Bytes{0x3B, 0x0C});
    EXPECT_EQ(printer->ReceiveData(header, 0), Bytes{});
}

TEST_F(OnlinePrinterTest, WaitUntilReadyPollsUntilTheStatusSaysReady)
{
    auto printer = ReadyPrinter();
    for (int i = 0; i < 3; ++i) pty_->Send(PtyPrinter::StatusReply(PtyPrinter::BusyPayload()));
    pty_->Send(PtyPrinter::StatusReply(PtyPrinter::ReadyPayload()));
    printer->WaitUntilReady(500);
    EXPECT_EQ(time_.Pauses(), (std::vector<DWORD>{100, 500, 500, 500, 500}));
}

TEST_F(OnlinePrinterTest, SilentDeviceIsGivenUpAfterTenSeconds)
{
    auto printer = ReadyPrinter();
    pty_->Send(BytesOf("@BDC PS\r\nEE:00;\f")); // not a status reply
    // Nothing more comes: each read returns empty at once, and a second
    // passes between two looks at the clock.
    YenoPlatform::SetDeviceReadWait(0);
    time_.StepEachReading(1000);
    ExpectFailure<YenoRuntimeException>([&] { printer->IsReady(); }, 3,
                                        "YenoCommunication::Printer::ReceiveData", 0,
                                        "Printer does not respond");
    // The printer stays open: a status that comes later is read.
    time_.StepEachReading(0);
    pty_->Send(PtyPrinter::StatusReply(PtyPrinter::ReadyPayload()));
    EXPECT_TRUE(printer->IsReady());
}

TEST_F(OnlinePrinterTest, FailedWriteClosesTheDeviceForGood)
{
    auto printer = ReadyPrinter();
    pty_->Unplug();
    // The write's own error is told, not that of closing the device.
    ExpectWin32Failure([&] { printer->SendCommand(L"x"); }, "YenoCommunication::Printer::SendData",
                       314, "Can not write to USB port",
                       "The device failed to carry out the request.\r\n");
    // The handle is gone: every later read and write fails at once.
    const std::uint8_t header[] = {'@'};
    ExpectWin32Failure([&] { printer->ReceiveData(); }, "YenoCommunication::Printer::ReceiveData",
                       344, "Can not read from USB port", "The handle is not valid.\r\n");
    ExpectWin32Failure([&] { printer->ReceiveData(header, 1); },
                       "YenoCommunication::Printer::ReceiveData", 379,
                       "Can not read from USB port");
    ExpectWin32Failure([&] { printer->SendVoranExitCommand(); },
                       "YenoCommunication::Printer::SendData", 314, "Can not write to USB port");
    // The failure names its source as the system's text gives it.
    try {
        printer->SendVoranExitCommand();
        ADD_FAILURE() << "the write did not fail";
    } catch (const YenoRuntimeException& e) {
        EXPECT_EQ(e.File(), "YenoCommunication/src/Printer");
    }

    // A printer that can be reached again does not make the failed one
    // usable: opening it again refuses, and its writes still fail.
    pty_ = std::make_unique<PtyPrinter>(usb_.LpNode(0));
    ExpectFailure<YenoRuntimeException>([&] { printer->Open(Selected()); }, 3,
                                        "YenoCommunication::Printer::Open", 0,
                                        "Printer was opened already");
    ExpectWin32Failure([&] { printer->SendCommand(L"x"); }, "YenoCommunication::Printer::SendData",
                       314, "Can not write to USB port", "The handle is not valid.\r\n");
    EXPECT_TRUE(pty_->Received().empty());
}

class OpenByNameTest : public ::testing::Test
{
protected:
    ~OpenByNameTest() override { YenoPlatform::SetDeviceReadWait(previousReadWait_); }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory inFolder_{folder_.Path()};
    TestSupport::UsbFixture usb_;
    TestSupport::ManualTime time_;
    DWORD previousReadWait_ = YenoPlatform::SetDeviceReadWait(0);
};

TEST_F(OpenByNameTest, OpensTheOneMakerPrinterOnTheBus)
{
    const std::string hub = usb_.AddRootHub(1, 4);
    UsbDeviceSpec other = MakerPrinter("Scanner", 1, "Other");
    usb_.AddDevice(hub, 1, other);
    usb_.AddDevice(hub, 2, MakerPrinter("Model-X", 0));
    PtyPrinter pty(usb_.LpNode(0));
    Printer printer(false, nullptr);
    EXPECT_TRUE(printer.IsOnline());
    printer.WaitUntilReady(100);
    ASSERT_TRUE(pty.WaitForReceived(ResetAndInitialize().size()));
    EXPECT_EQ(TextOf(pty.Received()), ResetAndInitialize());
}

TEST_F(OpenByNameTest, NeedsExactlyOneMakerPrinterThatOpens)
{
    const std::string hub = usb_.AddRootHub(1, 4);
    const auto open = [] { Printer printer(false, nullptr); };
    const auto notOnLine = [&] {
        ExpectFailure<YenoRuntimeException>(open, 3, "YenoCommunication::Printer::Open", 158,
                                            "Printer is not on line");
    };
    notOnLine(); // no device at all
    usb_.AddDevice(hub, 1, MakerPrinter("Model-X", 0, "VORAN "));
    notOnLine(); // "VORAN " is another maker
    usb_.AddDevice(hub, 2, MakerPrinter("Model-X", 1));
    // Its node has nothing behind it.
    ExpectWin32Failure(open, "YenoCommunication::Printer::Open", 165, "Unable to open USB port");
    // The first maker printer could be opened now, but a second is refused.
    PtyPrinter first(usb_.LpNode(1));
    usb_.AddDevice(hub, 3, MakerPrinter("Model-Y", 2));
    ExpectFailure<YenoRuntimeException>(open, 3, "YenoCommunication::Printer::Open", 149,
                                        "We do not support multiple printers.");
}

} // namespace
