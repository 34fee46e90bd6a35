// The manager against a stand-in printer of our own on a pseudo-terminal,
// with a flash image behind its factory commands, found on a fixture USB
// bus and opened as a real printer is.
#include <gtest/gtest.h>

#include <algorithm>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "ManagerTestSupport.h"
#include "Simulation/ModelChart.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "TestSupport/PtyFlashPrinter.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using CalibrationNativeLib::Tarvo7FACommand;
using ManagerTest::Bytes;
using YenoCommonNative::YenoRuntimeException;

namespace {

// The CID block runs 236 bytes from here: 20 bytes of header that begin with 'C', then 216 values.
constexpr std::uint32_t CidAddress = 0x1400;
constexpr std::uint32_t HeadCorrectionAddress = 0x5800;
// 109 bytes of header that begin with "RCHC", then 9360 record bytes, which are 144 records of 65.
constexpr std::size_t HeadCorrectionBlock = 109 + 9360;

// The members are built in declaration order before the constructor body runs, so the manager
// already exists when the body writes the settings, fills the flash and adds the device. All of
// that has to be in place by the first call on the manager, not by its construction.
class PtyPrinterManager : public ::testing::Test
{
protected:
    PtyPrinterManager()
    {
        folder_.Write("settings.ini", "[ACCESS]\r\nPRINTER_ACCESS=1\r\n"
                                      "[FILES]\r\nreguration_resource=regulation.bin\r\n");
        Simulation::RegulationRequest limits;
        // The write test clamps its expected values to the same 120 to 140, so the two have to be
        // changed together.
        limits.all = "clamp:120-140";
        const auto bytes = Simulation::MakeRegulationImage(limits).Bytes();
        folder_.Write("regulation.bin", std::string(bytes.begin(), bytes.end()));
        Simulation::MakePrintFileFolder(folder_ / "resource/prnFile/011_RNX1", 14, 100);

        TestSupport::UsbDeviceSpec spec;
        spec.manufacturer = "VORAN";
        spec.product = "Model-X";
        // 0x07 is the USB interface class of printers. The model name has to match the one usb_ is
        // built with.
        spec.interfaces = {TestSupport::UsbInterfaceSpec{0x07, 0, "MFG:VORAN;MDL:Model-X;"}};
        bus_.AddDevice(bus_.AddRootHub(1, 4), 1, spec);
        // The printer is an optional because it needs the device node, which is known only after
        // the device has been added to the bus.
        stand_.emplace(bus_.LpNode(0), Tarvo7FACommand::ModelBytes, Tarvo7FACommand::WriteGuard);

        // A flash image that is not erased anywhere, so a stray write shows.
        Bytes image(TestSupport::PtyFlashPrinter::FlashSize);
        // Since 7 is odd, 256 bytes in a row hold 256 different values (3, 10, 17 and so on), so
        // data written at a wrong offset shows as well.
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(i * 7 + 3);
        image[5018] = 55;   // FID of head 0
        image[5064] = 60;   // FID of head 1
        image[5962] = 0x80; // media threshold
        stand_->SetFlash(0, image);
        // Below the threshold of 0x80, so media is present unless a test sets another value.
        stand_->SetSensorValue(0x10);
        stand_->SetCidFromHid(ManagerTest::PrinterCidBlock());
        // usb_ was constructed before the device was added, so it is updated here, once the bus
        // and the printer behind it are complete.
        usb_.Update();
    }
    // The read wait is not owned by any member and would carry over into later tests if it were
    // not put back.
    ~PtyPrinterManager() override { YenoPlatform::SetDeviceReadWait(previousReadWait_); }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory inFolder_{folder_.Path()};
    TestSupport::ScopedTimeZone zone_{"UTC0"};
    TestSupport::UsbFixture bus_;
    // Together with the UTC zone this lets the tests expect the fixed stamp 20260314093000.
    TestSupport::ManualTime time_;
    // One call does both jobs: it sets the wait to 0 and returns the old value, which the
    // destructor restores.
    DWORD previousReadWait_ = YenoPlatform::SetDeviceReadWait(0);
    std::optional<TestSupport::PtyFlashPrinter> stand_;
    YenoCommunication::USBManager usb_{{L"Model-X"}};
    // The manager keeps the address of usb_, so it is declared after it and destroyed before it.
    Tarvo7DRIMNative::Tarvo7DRIMManagerNative manager_{&usb_, nullptr};
};

} // namespace

TEST_F(PtyPrinterManager, WriteColorIDChangesOnlyTheCidAndHeadCorrectionBlocks)
{
    const Bytes before = stand_->Flash(0, TestSupport::PtyFlashPrinter::FlashSize);
    const auto chart = Simulation::ChartPrinter(
                           Tarvo7CalibrationNativeLib::Tarvo7WeightTable().Weight(),
                           ModelTest::BaseResponse([](const Simulation::PatchKind& kind, int) {
                               // Head 1 responds differently from the other, so the measured chart
                               // is not the same for both heads.
                               return kind.head == 1 ? 1.1 : 1.0;
                           }))
                           .Measure();
    manager_.WriteColorID(chart.lab, chart.spectrum, L"PTY");
    const Bytes after = stand_->Flash(0, TestSupport::PtyFlashPrinter::FlashSize);

    // The logs tell what was computed and written; the image must hold it.
    const std::string stamp = "20260314093000_PTY_";
    const auto cidLog = TestSupport::TemporaryFolder::Read(folder_ / ("log/" + stamp + "cid.txt"));
    Bytes written, computed;
    std::size_t at = cidLog.find("\r\n") + 2;
    // Each line after the heading is "written,computed" and ends in CRLF, which the loop needs to
    // move on: "120,97" gives 120 and 97.
    while (at < cidLog.size()) {
        const std::size_t comma = cidLog.find(',', at), end = cidLog.find("\r\n", at);
        written.push_back(static_cast<std::uint8_t>(std::stoi(cidLog.substr(at, comma - at))));
        computed.push_back(
            static_cast<std::uint8_t>(std::stoi(cidLog.substr(comma + 1, end - comma - 1))));
        at = end + 2;
    }
    ASSERT_EQ(written.size(), 216u);
    for (std::size_t p = 0; p < 216; ++p) {
        // Only the first 60 values go through the clamp: a computed 150 is written as 140 at
        // position 10 but stays 150 at position 100.
        EXPECT_EQ(written[p],
                  p < 60 ? std::clamp<std::uint8_t>(computed[p], 120, 140) : computed[p])
            << p;
    }
    EXPECT_EQ(Bytes(after.begin() + CidAddress + 20, after.begin() + CidAddress + 236), written);
    EXPECT_EQ(after[CidAddress], 'C');

    const auto hcLog =
        TestSupport::TemporaryFolder::Read(folder_ / ("log/" + stamp + "HeadCorrection.txt"));
    Bytes records;
    // A comma follows each number, also the last of a line. The next piece then starts with the
    // line break, which stoi skips, and a negative number becomes its byte: -5 is stored as 251.
    for (std::size_t from = 0, comma; (comma = hcLog.find(',', from)) != std::string::npos;
         from = comma + 1) {
        records.push_back(static_cast<std::uint8_t>(std::stoi(hcLog.substr(from, comma - from))));
    }
    ASSERT_EQ(records.size(), 9360u);
    EXPECT_EQ(Bytes(after.begin() + HeadCorrectionAddress + 109,
                    after.begin() + HeadCorrectionAddress + HeadCorrectionBlock),
              records);
    EXPECT_EQ(std::string(after.begin() + HeadCorrectionAddress,
                          after.begin() + HeadCorrectionAddress + 4),
              "RCHC");

    // Nothing else changed.
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool cid = i >= CidAddress && i < CidAddress + 236;
        const bool hc =
            i >= HeadCorrectionAddress && i < HeadCorrectionAddress + HeadCorrectionBlock;
        if (!cid && !hc) {
            // An assertion rather than an expectation, so one misplaced block does not report
            // thousands of bytes.
            ASSERT_EQ(after[i], before[i]) << "flash byte " << i;
        }
    }
    // The FID pair came from the printer.
    EXPECT_EQ(TestSupport::TemporaryFolder::Read(folder_ / ("log/" + stamp + "FID.txt")),
              "55\r\n60\r\n");
}

TEST_F(PtyPrinterManager, MediaIsThereUpToTheThreshold)
{
    // The threshold itself still counts as media. 0x0100 has a low byte of 0, so a comparison of
    // the low byte alone would wrongly find media there.
    const std::pair<std::uint16_t, bool> cases[] = {
        {0x0000, true}, {0x007F, true}, {0x0080, true}, {0x0081, false}, {0x0100, false}};
    for (const auto& [sensor, present] : cases) {
        stand_->SetSensorValue(sensor);
        EXPECT_EQ(manager_.IsMediaSetted(), present) << sensor;
    }
}

TEST_F(PtyPrinterManager, WithoutMediaNothingIsPrinted)
{
    stand_->SetSensorValue(0x0200);
    // Called only after both print attempts, so the list covers the two together.
    const auto codes = [&] { return stand_->Codes(); };
    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { manager_.PrintCalibrationChart(0); }, 18,
        "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::PrintCalibrationChart", 164,
        "Media is not inserted.");
    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { manager_.PrintNozzleCheckPattern(); }, 18,
        "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::PrintNozzleCheckPattern", 109,
        "Media is not inserted.");
    const Bytes received = stand_->Pty().Received();
    const std::string text(received.begin(), received.end());
    // The date goes out although the call fails, so some bytes are expected; print data and remote
    // commands are not.
    EXPECT_NE(text.find("\x1B@Date:2026/03/14 09:30\r\n"), std::string::npos);
    EXPECT_EQ(text.find("stand-in print file"), std::string::npos);
    EXPECT_EQ(text.find("REMOTE1"), std::string::npos);
    // Only the media checks reached the factory commands: sensor request,
    // sensor read, threshold read, twice.
    EXPECT_EQ(codes(), (std::vector<std::uint8_t>{0xF1, 0x06, 0x01, 0xF1, 0x06, 0x01}));
}
