// The bindings over the simulated instruments, as the host uses them when it
// asks for no hardware: nothing is loaded, and the simulated instrument's
// button drives the state machine from its own thread.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TestSupport/ProcessScopes.h"
#include "TestSupport/SimulatedInput.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCalibration/EyeOnePro2SDK.h"
#include "YenoCalibration/EyeOnePro3SDK.h"
#include "YenoCalibration/EyeOneProDevice.h"

namespace {

using YenoCalibration::EyeOneProDevice;
using YenoCalibration::IEyeOneProSDK;

struct SimulatedKind
{
    const char* name;
    bool pro2;
    char revision;
    // Strips a two-pass scan takes from the instrument's queue: the i1Pro 2
    // one, the i1Pro 3 two, of which the second is read.
    int stripsPerScan;
    std::function<IEyeOneProSDK*(bool)> make;
};

void PrintTo(const SimulatedKind& kind, std::ostream* out)
{
    *out << kind.name;
}

const SimulatedKind simulatedKinds[] = {
    {"Pro2", true, 'E', 1, [](bool useSdk) { return new YenoCalibration::EyeOnePro2SDK(useSdk); }},
    {"Pro3", false, 'A', 2, [](bool useSdk) { return new YenoCalibration::EyeOnePro3SDK(useSdk); }},
};

// What the host would hear: every event, and the strip read during event 16.
struct Host
{
    EyeOneProDevice* device = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> events;
    std::vector<IEyeOneProSDK::Data> strip;

    void OnEvent(IEyeOneProSDK::EyeOneEvent e)
    {
        std::vector<IEyeOneProSDK::Data> data;
        if (e == IEyeOneProSDK::LeftScanSucceeded) data = device->GetScanData();
        {
            std::lock_guard lock(mutex);
            events.push_back(e);
            if (!data.empty()) strip = data;
        }
        changed.notify_all();
    }

    // Waits until `count` events have been heard.
    bool WaitForEvents(std::size_t count)
    {
        return TestSupport::WaitUntil(mutex, changed, [&] { return events.size() >= count; });
    }
};

class SimulatedBinding : public ::testing::TestWithParam<SimulatedKind>
{
protected:
    SimulatedBinding()
    {
        std::string lab, spectra;
        // Rows whose L* is their number; the queue is the process's, so a
        // repeated run reads on from where the last one stopped.
        for (int i = 0; i < 400; ++i) {
            lab += std::to_string(i) + ",1,-1\n";
            for (int b = 0; b < 36; ++b) spectra += (b ? "," : "") + std::to_string(i);
            spectra += "\n";
        }
        folder_.Write("settings.ini", "[offline]\nchartNum=1\nlab=lab.txt\nspectrum=spectra.txt\n");
        folder_.Write("lab.txt", lab);
        folder_.Write("spectra.txt", spectra);
    }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory current_{folder_.Path()};
    TestSupport::SimulatedInput input_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, SimulatedBinding, ::testing::ValuesIn(simulatedKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SimulatedBinding, ServesTheBindingWithoutALibraryAndTheButtonScansAStrip)
{
    const SimulatedKind& kind = GetParam();
    // There is no resource folder here: the simulated table needs none.
    IEyeOneProSDK* sdk = kind.make(false);
    auto device = std::make_unique<EyeOneProDevice>(2, sdk);
    Host host;
    host.device = device.get();
    *device->EventListeners() += YenoCommonNative::make_delegate_func(&host, &Host::OnEvent);

    device->OpenDevice();
    ASSERT_TRUE(device->IsConnected());
    EXPECT_EQ(sdk->SerialNumber(), 202931);
    EXPECT_EQ(sdk->HWRevision(), kind.revision);
    EXPECT_EQ(sdk->IsDualScanAvailable(), kind.pro2);
    EXPECT_TRUE(sdk->IsM2Available());
    device->Calibrate();
    ASSERT_TRUE(device->IsCalibrated());

    // The passes called directly, in the state machine's order.
    sdk->PrepareRightScan();
    EXPECT_TRUE(sdk->RightScan(2));
    sdk->PrepareLeftScan();
    EXPECT_TRUE(sdk->LeftScan(2));
    auto records = sdk->GetData(2);
    ASSERT_EQ(records.size(), 2u);
    const float first = records[0].lab[0];
    EXPECT_EQ(records[1].lab[0], first + 1);
    EXPECT_EQ(records[1].spectrum[35], first + 1);
    ASSERT_EQ(host.events.size(), 10u);

    // Three presses of the instrument's button, each handled on the
    // simulated instrument's own thread.
    for (std::size_t heard : {12u, 17u, 21u}) {
        TestSupport::SimulatedInput::TapButton();
        ASSERT_TRUE(host.WaitForEvents(heard));
    }
    {
        std::lock_guard lock(host.mutex);
        EXPECT_EQ(std::vector<int>(host.events.begin() + 10, host.events.end()),
                  (std::vector<int>{10, 2, 13, 14, 12, 11, 2, 15, 16, 12, 2}));
        ASSERT_EQ(host.strip.size(), 2u);
        EXPECT_EQ(host.strip[0].lab[0], first + 2 * kind.stripsPerScan);
        EXPECT_EQ(host.strip[1].lab[0], first + 2 * kind.stripsPerScan + 1);
    }
    EXPECT_EQ(device->State(), device->CalibratedState());
    device.reset();
}

} // namespace
