// The calibration manager as the host calls it, against a stand-in printer
// on a pseudo-terminal with a flash image, found on a fixture USB bus.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "Simulation/ModelChart.h"
#include "Simulation/PrintFiles.h"
#include "Simulation/RegulationImage.h"
#include "System/Exception.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "Tarvo7DRIMCLI/Tarvo7CheckScanDataCLI.h"
#include "Tarvo7DRIMCLI/Tarvo7DRIMManagerCLI.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "TestSupport/ManualTime.h"
#include "TestSupport/PtyFlashPrinter.h"
#include "TestSupport/TimeScopes.h"
#include "TestSupport/UsbFixture.h"
#include "YenoCommonNative/Exception.h"
#include "YenoCommunication/USBManager.h"

using System::gcnew;
using System::Ref;
using System::String;
using Tarvo7DRIMCLI::Tarvo7DRIMManagerCLI;
using Bytes = std::vector<std::uint8_t>;

namespace {

using Page = Tarvo7DRIMManagerCLI::Page;

// A page of the host's form, cut into strips of `rows` rows.
Page HostPage(const std::vector<std::array<float, 3>>& lab,
              const std::vector<std::array<float, 36>>& spectrum, int rows)
{
    const int count = static_cast<int>(lab.size());
    auto page =
        gcnew<System::Array<Ref<Tarvo7DRIMManagerCLI::I1ProScanData>>>((count + rows - 1) / rows);
    for (int s = 0; s * rows < count; ++s) {
        const int n = std::min(rows, count - s * rows);
        auto strip = gcnew<Tarvo7DRIMManagerCLI::I1ProScanData>();
        strip->lab = gcnew<System::Array2D<float>>(n, 3);
        strip->spectrum = gcnew<System::Array2D<float>>(n, 36);
        for (int r = 0; r < n; ++r) {
            const auto row = static_cast<std::size_t>(s * rows + r);
            for (int k = 0; k < 3; ++k) (*strip->lab)(r, k) = lab[row][static_cast<std::size_t>(k)];
            for (int k = 0; k < 36; ++k)
                (*strip->spectrum)(r, k) = spectrum[row][static_cast<std::size_t>(k)];
        }
        (*page)[s] = strip;
    }
    return page;
}

class Tarvo7DRIMManagerCLITest : public ::testing::Test
{
protected:
    Tarvo7DRIMManagerCLITest()
    {
        folder_.Write(
            "settings.ini",
            "[ACCESS]\r\nPRINTER_ACCESS=1\r\n[FILES]\r\nreguration_resource=regulation.bin\r\n");
        Simulation::RegulationRequest limits;
        limits.all = "clamp:120-140";
        const auto bytes = Simulation::MakeRegulationImage(limits).Bytes();
        folder_.Write("regulation.bin", std::string(bytes.begin(), bytes.end()));

        TestSupport::UsbDeviceSpec spec;
        spec.manufacturer = "VORAN";
        spec.product = "Model-X";
        spec.interfaces = {TestSupport::UsbInterfaceSpec{0x07, 0, "MFG:VORAN;MDL:Model-X;"}};
        bus_.AddDevice(bus_.AddRootHub(1, 4), 1, spec);
        stand_.emplace(bus_.LpNode(0), CalibrationNativeLib::Tarvo7FACommand::ModelBytes,
                       CalibrationNativeLib::Tarvo7FACommand::WriteGuard);
        Bytes image(TestSupport::PtyFlashPrinter::FlashSize, 0x11);
        image[5018] = 55; // FID of head 0
        image[5064] = 60; // FID of head 1
        stand_->SetFlash(0, image);
        Bytes cid(236);
        for (std::size_t i = 0; i < cid.size(); ++i)
            cid[i] = static_cast<std::uint8_t>(100 + i % 50);
        stand_->SetCidFromHid(cid);

        usb_ =
            gcnew<YenoCommonCLI::USBManagerCLI>(gcnew<System::Collections::Generic::List<String>>(
                std::initializer_list<String>{String(u"Model-X")}));
        static_cast<YenoCommunication::USBManager*>(usb_->Get().ToPointer())->Update();
        eyeOne_ = gcnew<YenoCommonCLI::EyeOneProManagerCLI>(false);
        manager_ = gcnew<Tarvo7DRIMManagerCLI>(usb_, eyeOne_);
    }
    ~Tarvo7DRIMManagerCLITest() override { YenoPlatform::SetDeviceReadWait(previousReadWait_); }

    // What a native exception says that reaches the host untranslated.
    struct NativeFailure
    {
        const char* what;
        YenoCommonNative::YENO_ERROR_CODE code;
        const char* function;
        int line = 0; // 0: any line of the function
    };

    // WriteColorID fails, and lets the native exception through as it is.
    void ExpectWriteColorIDFails(const NativeFailure& expected)
    {
        try {
            manager_->WriteColorID(String(u"S"));
            ADD_FAILURE() << "no exception";
        } catch (const System::Exception& e) {
            ADD_FAILURE() << "translated into the host's exception: " << e.what();
        } catch (const YenoCommonNative::Exception& e) {
            EXPECT_STREQ(e.what(), expected.what);
            EXPECT_EQ(e.Code(), expected.code);
            EXPECT_EQ(e.Function(), expected.function);
            if (expected.line == 0)
                EXPECT_GT(e.Line(), 0);
            else
                EXPECT_EQ(e.Line(), expected.line);
        }
    }

    long PausesOf(DWORD milliseconds) const
    {
        const auto pauses = time_.Pauses();
        return std::count(pauses.begin(), pauses.end(), milliseconds);
    }

    Simulation::ChartMeasurement Chart() const
    {
        return Simulation::ChartPrinter(
                   Tarvo7CalibrationNativeLib::Tarvo7WeightTable().Weight(),
                   ModelTest::BaseResponse([](const Simulation::PatchKind& kind, int) {
                       return kind.head == 0 ? 0.95 : 1.0;
                   }))
            .Measure();
    }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory inFolder_{folder_.Path()};
    TestSupport::ScopedTimeZone zone_{"UTC0"};
    TestSupport::UsbFixture bus_;
    TestSupport::ManualTime time_;
    DWORD previousReadWait_ = YenoPlatform::SetDeviceReadWait(0);
    std::optional<TestSupport::PtyFlashPrinter> stand_;
    Ref<YenoCommonCLI::USBManagerCLI> usb_;
    Ref<YenoCommonCLI::EyeOneProManagerCLI> eyeOne_;
    Ref<Tarvo7DRIMManagerCLI> manager_;
};

TEST_F(Tarvo7DRIMManagerCLITest, WriteColorIDPassesPagesStripsAndRowsInOrderAndPausesAfterSuccess)
{
    const auto chart = Chart();
    const Bytes before = stand_->Flash(0, TestSupport::PtyFlashPrinter::FlashSize);
    // What the native manager writes for these pages when called directly.
    Tarvo7DRIMNative::Tarvo7DRIMManagerNative native(
        static_cast<YenoCommunication::USBManager*>(usb_->Get().ToPointer()), nullptr);
    native.WriteColorID(chart.lab, chart.spectrum, L"DIRECT");
    const Bytes direct = stand_->Flash(0, TestSupport::PtyFlashPrinter::FlashSize);
    ASSERT_NE(direct, before);
    stand_->SetFlash(0, before);

    // The same pages from the host, in strips of 24 rows and one of 7, with
    // a fifth page that must be ignored.
    for (int p = 0; p < 4; ++p) {
        manager_->SetScanData(HostPage(chart.lab[static_cast<std::size_t>(p)],
                                       chart.spectrum[static_cast<std::size_t>(p)],
                                       p % 2 ? 7 : 24));
    }
    manager_->SetScanData(HostPage({{1, 2, 3}}, {std::array<float, 36>{}}, 1));
    const std::size_t pausesBefore = time_.Pauses().size();
    manager_->WriteColorID(String(u"HOST"));
    EXPECT_EQ(stand_->Flash(0, TestSupport::PtyFlashPrinter::FlashSize), direct);
    const auto pauses = time_.Pauses();
    ASSERT_GT(pauses.size(), pausesBefore);
    EXPECT_EQ(pauses.back(), 500u);
}

TEST_F(Tarvo7DRIMManagerCLITest, BadInputFailsWithTheHostsErrorsBeforeAnyNativeCall)
{
    const auto chart = Chart();
    auto page = [&](int p) {
        return HostPage(chart.lab[static_cast<std::size_t>(p)],
                        chart.spectrum[static_cast<std::size_t>(p)], 24);
    };
    for (int p = 0; p < 3; ++p) manager_->SetScanData(page(p));
    EXPECT_THROW(manager_->WriteColorID(String(u"S")), System::ArgumentOutOfRangeException);

    // A strip whose spectrum has fewer rows than its L*a*b*.
    auto last = page(3);
    (*last)[0]->spectrum = gcnew<System::Array2D<float>>(23, 36);
    manager_->SetScanData(last);
    EXPECT_THROW(manager_->WriteColorID(String(u"S")), System::IndexOutOfRangeException);
    // L*a*b* with two columns.
    manager_->ClearScanData();
    for (int p = 0; p < 3; ++p) manager_->SetScanData(page(p));
    last = page(3);
    (*last)[1]->lab = gcnew<System::Array2D<float>>(24, 2);
    manager_->SetScanData(last);
    EXPECT_THROW(manager_->WriteColorID(String(u"S")), System::IndexOutOfRangeException);
    EXPECT_THROW(manager_->HeadCleanning(1, gcnew<System::Array<bool>>(5)),
                 System::IndexOutOfRangeException);

    EXPECT_TRUE(stand_->Codes().empty()) << "the printer was reached";
    EXPECT_EQ(PausesOf(500), 0);
}

TEST_F(Tarvo7DRIMManagerCLITest, NativeFailuresReachTheHostWithTheirTextWhereTranslated)
{
    // No print files here.
    try {
        manager_->PrintCalibrationChart(0);
        FAIL() << "no exception";
    } catch (const System::Exception& e) {
        EXPECT_NE(e.Message().ToUtf8().find("can not find prn file"), std::string::npos)
            << e.what();
    }
    // A method that translates nothing lets the native exception through.
    EXPECT_THROW(Tarvo7DRIMCLI::Tarvo7CheckScanDataCLI(5), YenoCommonNative::Exception);
}

TEST_F(Tarvo7DRIMManagerCLITest, WriteColorIDLetsTheNativeExceptionThroughWithItsPlace)
{
    // Pages the chart does not have: refused before the printer is reached.
    for (int p = 0; p < 4; ++p)
        manager_->SetScanData(HostPage({{1, 2, 3}}, {std::array<float, 36>{}}, 1));
    ExpectWriteColorIDFails({"Internal error.", YenoCommonNative::YENO_ERROR_DEVICE,
                             "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::WriteColorID"});
    // A printer that refuses the writing: one byte of the new head
    // correction is stored wrongly, and the verifying read finds it.
    manager_->ClearScanData();
    const auto chart = Chart();
    for (int p = 0; p < 4; ++p) {
        manager_->SetScanData(HostPage(chart.lab[static_cast<std::size_t>(p)],
                                       chart.spectrum[static_cast<std::size_t>(p)], 24));
    }
    stand_->ChangeWrittenByteAt(CalibrationNativeLib::Tarvo7FACommand::HeadCorrectionAddress + 100);
    ExpectWriteColorIDFails({"Can not Write data", YenoCommonNative::YENO_ERROR_DATA,
                             "CalibrationNativeLib::Tarvo7FACommand::WriteFlashRom", 317});
    EXPECT_EQ(PausesOf(500), 0);
}

TEST_F(Tarvo7DRIMManagerCLITest, ReadNVRamGivesTheTextUpToTheFirstZeroByte)
{
    stand_->SetFlash(0x2000, {'A', 'B', 0, 'C'});
    EXPECT_TRUE(manager_->ReadNVRam(0x2000, 4) == String(u"AB"));
    EXPECT_TRUE(manager_->ReadNVRam(0x2000, 0) == String(u""));
    try {
        manager_->ReadNVRam(0x2000, -1);
        FAIL() << "no exception";
    } catch (const System::Exception& e) {
        EXPECT_EQ(e.Message().ToUtf8(), "Receive data size is incorrect");
    }
    // More than the flash holds is refused alike, before the printer is asked
    // for anything or memory is set aside for it.
    const std::size_t codesBefore = stand_->Codes().size();
    try {
        manager_->ReadNVRam(0, std::numeric_limits<std::int32_t>::max());
        FAIL() << "no exception";
    } catch (const System::Exception& e) {
        EXPECT_EQ(e.Message().ToUtf8(), "Receive data size is incorrect");
    }
    EXPECT_EQ(stand_->Codes().size(), codesBefore);
}

TEST_F(Tarvo7DRIMManagerCLITest, CallsAfterDisposeFailWithTheHostsException)
{
    manager_->Dispose();
    manager_->Dispose();
    EXPECT_THROW(manager_->IsMediaSetted(), System::ObjectDisposedException);
    EXPECT_THROW(manager_->WriteColorID(String(u"S")), System::ObjectDisposedException);
    EXPECT_THROW(manager_->ReadNVRam(0, 1), System::ObjectDisposedException);
}

TEST(Tarvo7CheckScanDataCLITest, ChecksAStripAndReleasesOnce)
{
    Tarvo7DRIMCLI::Tarvo7CheckScanDataCLI check(0);
    auto lab = gcnew<System::Array2D<float>>(24, 3);
    // Zeros are far from every target of the chart's first strip.
    EXPECT_FALSE(check.IsScanDataValid(0, lab));
    check.Dispose();
    check.Dispose();
    EXPECT_THROW(check.IsScanDataValid(0, lab), System::ObjectDisposedException);
}

} // namespace

namespace {

TEST_F(Tarvo7DRIMManagerCLITest, APrinterListThatTheHostDisposedIsNotReached)
{
    usb_->Dispose();
    EXPECT_THROW(manager_->IsMediaSetted(), System::ObjectDisposedException);
    EXPECT_THROW(manager_->PrintNozzleCheckPattern(), System::ObjectDisposedException);
    EXPECT_THROW(manager_->ReadNVRam(0, 1), System::ObjectDisposedException);
    EXPECT_TRUE(stand_->Codes().empty()) << "the printer was reached";
}

} // namespace
