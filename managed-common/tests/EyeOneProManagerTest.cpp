#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeSdkControl.h"
#include "System/Windows/Threading/Dispatcher.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/SimulatedInput.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCalibration/EyeOneProManager.h"
#include "YenoCommonCLI/EyeOneProManagerCLI.h"
#include "YenoCommonNative/Delegate.h"

using System::Ref;
using YenoCommonCLI::EyeOneProManagerCLI;

namespace {

// What the host hears, in order, from whichever thread delivers it.
struct Heard
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> items;
    Ref<System::Array<Ref<System::Windows::Media::Brush>>> rgb;
    Ref<System::Array2D<float>> lab;
    Ref<System::Array2D<float>> spectrum;

    void Add(std::string item)
    {
        {
            std::lock_guard lock(mutex);
            items.push_back(std::move(item));
        }
        changed.notify_all();
    }
    bool WaitFor(std::size_t count)
    {
        return TestSupport::WaitUntil(mutex, changed, [&] { return items.size() >= count; });
    }
    std::vector<std::string> Items()
    {
        std::lock_guard lock(mutex);
        return items;
    }
};

class EyeOneProManagerTest : public ::testing::Test
{
protected:
    EyeOneProManagerTest()
    {
        // Strips of 24 patches: patch p of strip s has L* = 24 s + p.
        std::string lab, spectra;
        for (int i = 0; i < 24 * 6; ++i) {
            lab += std::to_string(i) + ",0.5,-0.5\n";
            for (int b = 0; b < 36; ++b) spectra += (b ? "," : "") + std::to_string(b) + ".25";
            spectra += "\n";
        }
        folder_.Write("settings.ini", "[offline]\nchartNum=1\nlab=lab.txt\nspectrum=spectra.txt\n");
        folder_.Write("lab.txt", lab);
        folder_.Write("spectra.txt", spectra);
    }

    void Listen(EyeOneProManagerCLI& manager)
    {
        manager.PropertyChanged +=
            System::gcnew<System::ComponentModel::PropertyChangedEventHandler>(
                [this, &manager](Ref<System::Object>,
                                 Ref<System::ComponentModel::PropertyChangedEventArgs> e) {
                    const bool value = e->PropertyName() == System::String(u"IsConnected")
                                           ? manager.IsConnected()
                                           : manager.IsCalibrated();
                    heard_.Add(e->PropertyName().ToUtf8() + (value ? "=1" : "=0"));
                });
        manager.LedOn += System::gcnew<EyeOneProManagerCLI::LedOnDelegate>(
            [this](bool isRight) { heard_.Add(isRight ? "LedOn(right)" : "LedOn(left)"); });
        manager.LedOff +=
            System::gcnew<EyeOneProManagerCLI::LedOffDelegate>([this] { heard_.Add("LedOff"); });
        manager.ScanData += System::gcnew<EyeOneProManagerCLI::ScanDataDelegate>(
            [this](auto rgb, auto lab, auto spectrum) {
                {
                    std::lock_guard lock(heard_.mutex);
                    heard_.rgb = rgb;
                    heard_.lab = lab;
                    heard_.spectrum = spectrum;
                }
                heard_.Add("ScanData");
            });
    }

    // Three presses of the instrument's button: one strip in two passes.
    void ScanStrip()
    {
        for (std::size_t more : {1u, 2u, 2u}) {
            const std::size_t before = heard_.Items().size();
            TestSupport::SimulatedInput::TapButton();
            ASSERT_TRUE(heard_.WaitFor(before + more));
        }
    }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory current_{folder_.Path()};
    TestSupport::SimulatedInput input_;
    Heard heard_;
};

TEST_F(EyeOneProManagerTest, CalibratesAndHandsOnEachStripWithItsIndications)
{
    auto manager = System::gcnew<EyeOneProManagerCLI>(false);
    EXPECT_TRUE(manager->Get() == System::IntPtr::Zero);
    Listen(*manager);

    manager->EyeOneCalibrate(0);
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_TRUE(manager->IsCalibrated());
    EXPECT_EQ(heard_.Items(), (std::vector<std::string>{"IsConnected=1", "IsCalibrated=1"}));
    ASSERT_FALSE(manager->Get() == System::IntPtr::Zero);
    auto* native = static_cast<YenoCalibration::EyeOneProManager*>(manager->Get().ToPointer());
    EXPECT_TRUE(native->IsCalibrated());

    ScanStrip();
    const auto items = heard_.Items();
    EXPECT_EQ(
        std::vector<std::string>(items.begin() + 2, items.end()),
        (std::vector<std::string>{"LedOn(right)", "LedOff", "LedOn(left)", "ScanData", "LedOff"}));
    std::lock_guard lock(heard_.mutex);
    ASSERT_EQ(heard_.rgb->Length(), 24);
    ASSERT_EQ(heard_.lab->GetLength(0), 24);
    ASSERT_EQ(heard_.spectrum->GetLength(1), 36);
    for (int p = 0; p < 24; ++p) EXPECT_TRUE((*heard_.rgb)[p]->IsFrozen());
    // The first strip of the file, patch by patch.
    EXPECT_FLOAT_EQ((*heard_.lab)(0, 0), 0.0f);
    EXPECT_FLOAT_EQ((*heard_.lab)(23, 0), 23.0f);
    EXPECT_FLOAT_EQ((*heard_.lab)(3, 2), -0.5f);
    EXPECT_FLOAT_EQ((*heard_.spectrum)(5, 35), 35.25f);
}

TEST_F(EyeOneProManagerTest, ASecondCalibrationKeepsOneManagerAndOneRegistration)
{
    auto manager = System::gcnew<EyeOneProManagerCLI>(false);
    Listen(*manager);
    manager->EyeOneCalibrate(0);
    const System::IntPtr first = manager->Get();
    manager->EyeOneCalibrate(0);
    EXPECT_TRUE(manager->Get() == first);

    const std::size_t before = heard_.Items().size();
    ScanStrip();
    // Each event reached the host once.
    EXPECT_EQ(heard_.Items().size(), before + 5);
}

TEST_F(EyeOneProManagerTest, AThrowingHostHandlerLeavesTheInstrumentWorking)
{
    auto manager = System::gcnew<EyeOneProManagerCLI>(false);
    Listen(*manager);
    // Runs after the listening handlers, on the instrument's button thread.
    manager->LedOn += System::gcnew<EyeOneProManagerCLI::LedOnDelegate>(
        [](bool) { throw System::Exception(System::String(u"host handler failed")); });
    manager->EyeOneCalibrate(0);
    ScanStrip();
    ScanStrip();
    const auto items = heard_.Items();
    EXPECT_EQ(std::count(items.begin(), items.end(), "ScanData"), 2);
}

TEST_F(EyeOneProManagerTest, AfterDisposeNothingReachesTheObject)
{
    auto manager = System::gcnew<EyeOneProManagerCLI>(false);
    Listen(*manager);
    manager->EyeOneCalibrate(0);
    manager->Dispose();
    EXPECT_TRUE(manager->Get() == System::IntPtr::Zero);
    const std::size_t before = heard_.Items().size();
    TestSupport::SimulatedInput::TapButton();
    // The button thread has gone with the instrument; a few watcher polls
    // pass and nothing is heard.
    ASSERT_TRUE(input_.WaitForPauses(100, 3));
    EXPECT_EQ(heard_.Items().size(), before);
    EXPECT_THROW(manager->EyeOneCalibrate(0), System::ObjectDisposedException);
}

// How a host lets the instrument go while a handler still runs elsewhere.
enum class Release { Dispose, LastHandle, KindSwitch };

class EyeOneProManagerReleaseTest : public EyeOneProManagerTest,
                                    public ::testing::WithParamInterface<Release>
{
};

INSTANTIATE_TEST_SUITE_P(Releases, EyeOneProManagerReleaseTest,
                         ::testing::Values(Release::Dispose, Release::LastHandle,
                                           Release::KindSwitch),
                         [](const auto& info) {
                             switch (info.param) {
                             case Release::Dispose:
                                 return "Dispose";
                             case Release::LastHandle:
                                 return "LastHandle";
                             default:
                                 return "KindSwitch";
                             }
                         });

TEST_P(EyeOneProManagerReleaseTest, ReturnsOnceAHandlerWaitingForTheReleasingThreadHasLeft)
{
    // The test's thread stands for the user-interface thread. The handler,
    // on the instrument's button thread, hands its work to that thread and
    // waits for it, as a WPF host does with Dispatcher.Invoke; the release
    // comes from the user-interface thread meanwhile.
    auto dispatcher = System::Windows::Threading::Dispatcher::CurrentDispatcher();
    const auto uiThread = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, ranOnUi = false, left = false, handedOn = false;
    auto manager = System::gcnew<EyeOneProManagerCLI>(false);
    manager->LedOn += System::gcnew<EyeOneProManagerCLI::LedOnDelegate>([&](bool) {
        {
            std::lock_guard lock(mutex);
            entered = true;
        }
        changed.notify_all();
        dispatcher->BeginInvoke([&] {
            {
                std::lock_guard lock(mutex);
                ranOnUi = std::this_thread::get_id() == uiThread;
            }
            changed.notify_all();
        });
        handedOn = TestSupport::WaitUntil(mutex, changed, [&] { return ranOnUi; });
        std::lock_guard lock(mutex);
        left = true;
    });
    manager->EyeOneCalibrate(0);
    TestSupport::SimulatedInput::TapButton();
    ASSERT_TRUE(TestSupport::WaitUntil(mutex, changed, [&] { return entered; }));

    switch (GetParam()) {
    case Release::Dispose:
        manager->Dispose();
        break;
    case Release::LastHandle:
        manager.reset();
        break;
    case Release::KindSwitch:
        manager->EyeOneCalibrate(1);
        break;
    }
    std::lock_guard lock(mutex);
    EXPECT_TRUE(left);
    EXPECT_TRUE(handedOn);
}

TEST_F(EyeOneProManagerTest, ADisposalRunWhileAKindSwitchWaitsEndsTheSwitch)
{
    // The test's thread stands for the host's thread. A handler on the
    // button thread queues Dispose to it and waits until it has begun; the
    // host's thread switches to the other kind meanwhile and runs that work
    // while it waits for the handler to leave.
    auto dispatcher = System::Windows::Threading::Dispatcher::CurrentDispatcher();
    std::mutex mutex;
    std::condition_variable changed;
    bool queued = false, disposing = false, left = false;
    auto manager = System::gcnew<EyeOneProManagerCLI>(false);
    manager->LedOn += System::gcnew<EyeOneProManagerCLI::LedOnDelegate>([&](bool) {
        dispatcher->BeginInvoke([&] {
            {
                std::lock_guard lock(mutex);
                disposing = true;
            }
            changed.notify_all();
            manager->Dispose();
        });
        {
            std::lock_guard lock(mutex);
            queued = true;
        }
        changed.notify_all();
        const bool begun = TestSupport::WaitUntil(mutex, changed, [&] { return disposing; });
        std::lock_guard lock(mutex);
        left = begun;
    });
    manager->EyeOneCalibrate(0);
    TestSupport::SimulatedInput::TapButton();
    ASSERT_TRUE(TestSupport::WaitUntil(mutex, changed, [&] { return queued; }));

    EXPECT_THROW(manager->EyeOneCalibrate(1), System::ObjectDisposedException);
    // Nothing was built after the disposal.
    EXPECT_TRUE(manager->Get() == System::IntPtr::Zero);
    std::lock_guard lock(mutex);
    EXPECT_TRUE(left);
}

TEST_F(EyeOneProManagerTest, AHandlerThatFailsInsideEyeOneCalibrateFailsThatCall)
{
    auto manager = System::gcnew<EyeOneProManagerCLI>(false);
    auto failing = System::gcnew<System::ComponentModel::PropertyChangedEventHandler>(
        [](Ref<System::Object>, Ref<System::ComponentModel::PropertyChangedEventArgs>) {
            throw System::Exception(System::String(u"host handler failed"));
        });
    manager->PropertyChanged += failing;
    // Event 4 on the host's own thread: the calibration stops there.
    try {
        manager->EyeOneCalibrate(0);
        FAIL() << "no exception";
    } catch (const System::Exception& e) {
        EXPECT_EQ(e.Message().ToUtf8(), "host handler failed");
    }
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_FALSE(manager->IsCalibrated());

    manager->PropertyChanged -= failing;
    manager->EyeOneCalibrate(0);
    EXPECT_TRUE(manager->IsCalibrated());
}

TEST_F(EyeOneProManagerTest, AfterAKindSwitchOnlyTheNewInstrumentIsHeard)
{
    auto manager = System::gcnew<EyeOneProManagerCLI>(false);
    manager->EyeOneCalibrate(0);
    manager->EyeOneCalibrate(1);
    ASSERT_TRUE(manager->IsCalibrated());
    Listen(*manager);
    // Both instruments' watchers see the right button go down: the new one
    // detaches; the old one, gone with its binding, must not reach the new
    // binding with its attach.
    TestSupport::SimulatedInput::HoldAttach(true);
    ASSERT_TRUE(heard_.WaitFor(2));
    ASSERT_TRUE(input_.WaitForPauses(100, 6));
    TestSupport::SimulatedInput::HoldAttach(false);
    EXPECT_EQ(heard_.Items(), (std::vector<std::string>{"IsConnected=0", "IsCalibrated=0"}));
    EXPECT_FALSE(manager->IsConnected());
    manager->Dispose();
}

// A listener of the native side, which outlives the list it is added to.
class CalibrationCount
    : public YenoCommonNative::DelegateFuncBase<void, YenoCalibration::IEyeOneProSDK::EyeOneEvent>
{
public:
    void Run(const YenoCalibration::IEyeOneProSDK::EyeOneEvent& e) override
    {
        if (e == YenoCalibration::IEyeOneProSDK::Calibrated) ++calibrations;
    }
    bool IsSame(const std::shared_ptr<DelegateFuncBase>& other) override
    {
        return other.get() == this;
    }

    std::atomic<int> calibrations{0};
};

TEST_F(EyeOneProManagerTest, AnInstrumentIsKeptOnlyWhenTheIndexIsTheNumberOfItsKind)
{
    // Each call calibrates the instrument that stands, which a listener
    // added to it hears, or builds another one, which that listener does not
    // hear. Index 0 is an i1Pro 2 and every other an i1Pro 3, but only 0 and
    // 1 are the numbers of the kinds.
    struct Call
    {
        int index;
        bool kept;
    };
    const std::vector<std::vector<Call>> cases = {
        {{0, false}, {0, true}},
        {{1, false}, {2, false}, {2, false}, {1, true}, {7, false}},
        {{0, false}, {1, false}, {0, false}},
        {{3, false}, {1, true}, {0, false}},
    };
    for (const auto& calls : cases) {
        auto manager = System::gcnew<EyeOneProManagerCLI>(false);
        std::string steps;
        for (const Call call : calls) {
            steps += " " + std::to_string(call.index);
            std::shared_ptr<CalibrationCount> heard;
            if (!(manager->Get() == System::IntPtr::Zero)) {
                heard = std::make_shared<CalibrationCount>();
                auto* native =
                    static_cast<YenoCalibration::EyeOneProManager*>(manager->Get().ToPointer());
                *native->listeners += heard;
            }
            manager->EyeOneCalibrate(call.index);
            EXPECT_EQ(heard && heard->calibrations == 1, call.kept) << "indices" << steps;
            EXPECT_TRUE(manager->IsCalibrated()) << "indices" << steps;
        }
        // Whatever was built, the host hears each event of the instrument
        // once.
        Listen(*manager);
        const std::size_t before = heard_.Items().size();
        ScanStrip();
        EXPECT_EQ(heard_.Items().size(), before + 5) << "indices" << steps;
        manager->Dispose();
    }
}

TEST(EyeOneProMonitorTest, HoldsNothing)
{
    YenoCommonCLI::EyeOneProMonitorCLI monitor(true);
    monitor.Dispose();
    monitor.Dispose();
}

} // namespace

namespace {

// The vendor's library is the fake one of the binding tests, put where the
// binding looks for it.
class EyeOneProManagerWithLibraryTest : public ::testing::Test
{
protected:
    EyeOneProManagerWithLibraryTest()
    {
        const auto target = folder_.Path() / "resource/Pro2SDK/i1Pro.so";
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::create_symlink(std::string(FAKE_SDK_DIRECTORY) + "/FakeI1Pro.so", target);
        FakeSdk::Reset();
        FakeSdk::SetOption("SerialNumber", "202931");
        FakeSdk::SetOption("HWRevision", "E");
        FakeSdk::SetOption("AvailableMeasurementModes", "ReflectanceSpot;ReflectanceScan");
        FakeSdk::SetOption("AvailableIlluminationsKey", "M2");
    }
    ~EyeOneProManagerWithLibraryTest() override { FakeSdk::Reset(); }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory current_{folder_.Path()};
};

TEST_F(EyeOneProManagerWithLibraryTest, AFailedCalibrationReachesTheHostWithTheNativeText)
{
    FakeSdk::QueueResults("Calibrate", {1});
    auto manager = System::gcnew<EyeOneProManagerCLI>(true);
    try {
        manager->EyeOneCalibrate(0);
        FAIL() << "no exception";
    } catch (const System::Exception& e) {
        EXPECT_EQ(e.Message().ToUtf8(), "I1_Calibrate_ error occured.");
    }
    EXPECT_FALSE(manager->IsCalibrated());
    // Nothing failing: the same object calibrates on a second try.
    manager->EyeOneCalibrate(0);
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_TRUE(manager->IsCalibrated());
    manager->Dispose();
}

} // namespace

namespace {

TEST_F(EyeOneProManagerWithLibraryTest, AHostThatDisposesOnTheDetachLeavesTheEventSafely)
{
    auto manager = System::gcnew<EyeOneProManagerCLI>(true);
    manager->EyeOneCalibrate(0);
    ASSERT_TRUE(manager->IsCalibrated());
    // The host lets the instrument go as soon as it hears of the detach, on
    // the library's event thread; the event must not read the freed manager
    // afterwards.
    bool disposed = false;
    manager->PropertyChanged += System::gcnew<System::ComponentModel::PropertyChangedEventHandler>(
        [&](Ref<System::Object>, Ref<System::ComponentModel::PropertyChangedEventArgs> e) {
            if (e->PropertyName() == System::String(u"IsConnected") && !manager->IsConnected()) {
                manager->Dispose();
                disposed = true;
            }
        });
    FakeSdk::RaiseEvents({18});
    FakeSdk::WaitForEvents();
    EXPECT_TRUE(disposed);
    EXPECT_TRUE(manager->Get() == System::IntPtr::Zero);
}

TEST_F(EyeOneProManagerWithLibraryTest, AHostThatDropsItsLastHandleOnTheDetachLeavesTheEventSafely)
{
    auto manager = System::gcnew<EyeOneProManagerCLI>(true);
    manager->EyeOneCalibrate(0);
    ASSERT_TRUE(manager->IsCalibrated());
    // As above, but the host lets go of the object itself: it may go only
    // once the event has left it.
    bool dropped = false;
    manager->PropertyChanged += System::gcnew<System::ComponentModel::PropertyChangedEventHandler>(
        [&](Ref<System::Object>, Ref<System::ComponentModel::PropertyChangedEventArgs>) {
            if (manager && !manager->IsConnected()) {
                manager.reset();
                dropped = true;
            }
        });
    FakeSdk::RaiseEvents({18});
    FakeSdk::WaitForEvents();
    EXPECT_TRUE(dropped);
}

} // namespace
