// Whole scans on a simulated instrument, through its binding, the instrument
// device with its state machine and the manager, driven by taps on the keys
// of the simulated input. Each instrument kind runs in a test program of its
// own: the instrument is a process-wide singleton whose threads poll the same
// keys as the other kind's would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "SimulatedDevices.h"
#include "Simulation/ChartPrinter.h"
#include "Simulation/InstrumentDataFiles.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/SimulatedInput.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCalibration/EyeOneProDevice.h"
#include "YenoCalibration/EyeOneProManager.h"
#include "YenoCommonNative/Utility.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace SimulatedScan {

using YenoCalibration::EyeOneProDevice;
using YenoCalibration::EyeOneProManager;
using YenoCalibration::IEyeOneProSDK;
using Event = IEyeOneProSDK::EyeOneEvent;

// The chart of a printer whose every patch reflects a little less the more
// ink it carries, measured once for the whole program.
inline const Simulation::ChartMeasurement& Chart()
{
    static const Simulation::ChartMeasurement chart = [] {
        Simulation::ChartPrinter::Spectrum flat;
        flat.fill(1.0 / 36);
        return Simulation::ChartPrinter(std::vector<Simulation::ChartPrinter::Spectrum>(12, flat),
                                        [](const Simulation::PatchKind& kind, int duty) {
                                            return 1.0 - duty / (300.0 + 10 * kind.head);
                                        })
            .Measure();
    }();
    return chart;
}

// What the host hears of the instrument: every event, and on event 16 the
// strip it reads, as the managed manager does.
class Host
{
public:
    // The host outlives the manager, so no delivery can reach a host that
    // has gone.
    void Listen(EyeOneProManager& manager)
    {
        manager_ = &manager;
        *manager.listeners += YenoCommonNative::make_delegate_func(this, &Host::OnEvent);
    }

    void OnEvent(Event e)
    {
        std::vector<IEyeOneProSDK::Data> strip;
        if (e == IEyeOneProSDK::LeftScanSucceeded) strip = manager_->GetScanData();
        std::lock_guard lock(mutex_);
        events_.push_back(e);
        if (e == IEyeOneProSDK::LeftScanSucceeded) strips_.push_back(strip);
        changed_.notify_all();
    }

    // Waits for `e` to arrive `count` times in all.
    bool WaitFor(Event e, int count = 1)
    {
        return TestSupport::WaitUntil(mutex_, changed_, [&] {
            return std::count(events_.begin(), events_.end(), e) >= count;
        });
    }

    // The events heard since the last call.
    std::vector<int> TakeEvents()
    {
        std::lock_guard lock(mutex_);
        std::vector<int> taken(events_.begin() + static_cast<long>(taken_), events_.end());
        taken_ = events_.size();
        return taken;
    }

    std::vector<std::vector<IEyeOneProSDK::Data>> Strips()
    {
        std::lock_guard lock(mutex_);
        return strips_;
    }

private:
    EyeOneProManager* manager_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Event> events_;
    std::size_t taken_ = 0;
    std::vector<std::vector<IEyeOneProSDK::Data>> strips_;
};

// Expects the strip to be records [24 * strip, 24 * strip + 24) of chart
// page 0, with the display colour made from each L*a*b* value.
inline void ExpectStrip(const std::vector<IEyeOneProSDK::Data>& data, int strip)
{
    ASSERT_EQ(data.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        const auto& lab = Chart().lab[0][static_cast<std::size_t>(24 * strip + i)];
        const auto& spectrum = Chart().spectrum[0][static_cast<std::size_t>(24 * strip + i)];
        const auto& record = data[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::vector<float>(record.lab, record.lab + 3),
                  std::vector<float>(lab.begin(), lab.end()))
            << "patch " << i;
        EXPECT_EQ(std::vector<float>(record.spectrum, record.spectrum + 36),
                  std::vector<float>(spectrum.begin(), spectrum.end()))
            << "patch " << i;
        EXPECT_EQ(record.rgb, YenoCommonNative::Utility::LabToRGB(lab[0], lab[1], lab[2]));
    }
}

// A folder with settings.ini and the data files of `kind`, the current
// directory for the life of the object.
class DataFolder
{
public:
    explicit DataFolder(Simulation::InstrumentDataFiles::Kind kind)
    {
        folder_.Write("settings.ini",
                      Simulation::InstrumentDataFiles::Write(folder_.Path(), Chart(), kind));
    }
    const TestSupport::TemporaryFolder& Folder() const { return folder_; }

private:
    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory current_{folder_.Path()};
};

using Input = TestSupport::SimulatedInput;

// The pause of the right-button watcher between two polls.
constexpr DWORD WatcherPause = 100;

// One strip from the calibrated state: three presses, each handled before
// the next. The press itself reaches the host last, after the events of
// what it started (events nest on the button thread). Returns the events.
inline std::vector<int> ScanStrip(Host& host, int strip)
{
    for (int press = 1; press <= 3; ++press) {
        Input::TapButton();
        EXPECT_TRUE(host.WaitFor(IEyeOneProSDK::ButtonPressed, 3 * strip + press));
    }
    return host.TakeEvents();
}

// Attach, calibrate, scan strip 0, detach, attach again, calibrate, scan
// strip 1: each strip arrives once, equal to the data file's records.
template <typename Sdk> void WholeScans(Simulation::InstrumentDataFiles::Kind kind)
{
    Input input;
    DataFolder data(kind);
    Host host;
    auto* device = new EyeOneProDevice(24, new Sdk(false));
    EyeOneProManager manager(device);
    host.Listen(manager);
    EXPECT_FALSE(manager.IsConnected());

    for (int strip = 0; strip < 2; ++strip) {
        SCOPED_TRACE("strip " + std::to_string(strip));
        Input::TapAttach();
        ASSERT_TRUE(host.WaitFor(IEyeOneProSDK::Connected, strip + 1));
        EXPECT_TRUE(manager.IsConnected());
        EXPECT_FALSE(manager.IsCalibrated());
        manager.Calibrate();
        EXPECT_TRUE(manager.IsCalibrated());
        EXPECT_EQ(host.TakeEvents(), (std::vector<int>{0, 4, 5}));

        EXPECT_EQ(ScanStrip(host, strip),
                  (std::vector<int>{10, 2, 13, 14, 12, 11, 2, 15, 16, 12, 2}));
        const auto strips = host.Strips();
        ASSERT_EQ(strips.size(), static_cast<std::size_t>(strip + 1));
        ExpectStrip(strips.back(), strip);

        // The watcher acts on the change from up to down. Until it polls
        // again, its last read of the right button is the tap that attached,
        // and a hold begun then reads down once more: no change, no detach.
        // Two more of its pauses take in a read after the tap, which saw the
        // button up.
        ASSERT_TRUE(input.WaitForPauses(WatcherPause, 2));
        // A right button held over many polls of the watcher detaches once.
        Input::HoldAttach(true);
        ASSERT_TRUE(host.WaitFor(IEyeOneProSDK::Disconnected, strip + 1));
        ASSERT_TRUE(input.WaitForPauses(WatcherPause, 5));
        Input::HoldAttach(false);
        EXPECT_FALSE(manager.IsConnected());
        EXPECT_EQ(device->State(), nullptr);
        EXPECT_EQ(host.TakeEvents(), (std::vector<int>{1}));
    }
}

// A data file that cannot be read fails the binding with the reader's
// message, and once the file is mended the next binding builds the
// instrument. Only meaningful before the instrument exists in this process.
template <typename Sdk, typename Device>
void BadDataFailsTheBindingAndTheNextUseTriesAgain(Simulation::InstrumentDataFiles::Kind kind,
                                                   const std::string& function)
{
    if (YenoCalibration::SimulatedDeviceSingleton<Device>::Existing() != nullptr) {
        GTEST_SKIP() << "the instrument was built by an earlier test of this program";
    }
    Input input;
    DataFolder data(kind);
    data.Folder().Write("offline/spectrum_2.txt", "1,2,3\r\n");
    try {
        Sdk sdk(false);
        ADD_FAILURE() << "no exception";
    } catch (const YenoCommonNative::YenoRuntimeException& e) {
        EXPECT_EQ(e.Function(), function);
        EXPECT_EQ(std::string(e.what()).substr(0, 23), "Can not read dummy data");
    }
    EXPECT_EQ(YenoCalibration::SimulatedDeviceSingleton<Device>::Existing(), nullptr);

    DataFolder mended(kind);
    Sdk sdk(false);
    EXPECT_NE(YenoCalibration::SimulatedDeviceSingleton<Device>::Existing(), nullptr);
}

} // namespace SimulatedScan
