/*
 * Drives the simulated I1_Device_ and I1PRO3_Device_ through option strings, measurements replayed
 * from text files, and button and connection events. The replay tests write their records into a
 * temporary folder and make it the current directory before a device loads them; each trigger then
 * moves records from the queue into the current strip. The button tests register a handler and
 * open the device, after which events arrive on the device's own polling thread. They therefore
 * wait on condition variables for what that thread has done before they check it.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SimulatedDevices.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/SimulatedInput.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/Utility.h"

using TestSupport::SimulatedInput;
using YenoCalibration::I1_Device_;
using YenoCalibration::I1PRO3_Device_;

namespace {

// No test of this program looks at the display, whatever polls first.
const bool localKeysOnly = [] {
    // Runs as a static initialiser, so the setting is in place before a test body can start a
    // polling thread.
    YenoPlatform::UseLocalKeyState();
    return true;
}();

// Returns the text up to the first terminator. The buffer is prefilled with 'x', so an empty
// string means that the device wrote a terminator itself. The size must be at least 1 and the
// device must terminate the text within it, because the buffer is read back as a C string.
std::string Option(I1_Device_& device, const char* key, std::int32_t size = 1024,
                   std::int32_t* result = nullptr)
{
    std::vector<char> buffer(static_cast<std::size_t>(size), 'x');
    const std::int32_t r = device.GetOption(key, buffer.data(), &size);
    if (result != nullptr) *result = r;
    return buffer.data();
}

TEST(SimulatedOptions, LastScanDirectionAlternatesOnTheI1Pro2Only)
{
    I1_Device_ pro2;
    pro2.SetDefaultOptions();
    // Reading this key has a side effect: each read flips the sign for the next one, so the order
    // of these reads matters.
    EXPECT_EQ(Option(pro2, "LastScanDirectionKey"), "1");
    EXPECT_EQ(Option(pro2, "LastScanDirectionKey"), "-1");
    EXPECT_EQ(Option(pro2, "LastScanDirectionKey"), "1");

    I1PRO3_Device_ pro3;
    pro3.SetDefaultOptions();
    // Starts non-empty, so that the empty string below shows the failed read cleared it.
    char buffer[8] = "x";
    std::int32_t size = 8;
    EXPECT_EQ(pro3.GetOption("LastScanDirectionKey", buffer, &size), 1);
    EXPECT_STREQ(buffer, "");
    pro3.SetOption("LastScanDirectionKey", "1");
    // Two reads, because a single one could not tell a stored value from one that alternates.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pro3.GetOption("LastScanDirectionKey", buffer, &size), 0);
        EXPECT_STREQ(buffer, "1");
    }
}

TEST(SimulatedOptions, MissingKeysAndValuesThatDoNotFitGiveAnEmptyBuffer)
{
    I1_Device_ device;
    device.SetOption("Key", "abcd");
    std::int32_t result = 0;
    EXPECT_EQ(Option(device, "Nothing", 1024, &result), "");
    EXPECT_EQ(result, 1);
    // "abcd" needs five bytes with its terminator: a size of 4 is refused with result 1, a size of
    // 5 just fits.
    EXPECT_EQ(Option(device, "Key", 4, &result), "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Option(device, "Key", 5, &result), "abcd");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(device.GetOption("Key", nullptr, nullptr), 1);
}

TEST(SimulatedOptions, PatchesPerLineSizesTheSamplesWithinItsBounds)
{
    struct Case
    {
        const char* value;
        std::int32_t result;
        std::int32_t samples;
    };
    // The rows run in order on one device, and a refused value keeps the count of the row before:
    // "1000" is the largest accepted, so "-1", "1001" and the overflowing number all leave 1000.
    // Text after leading digits is ignored, and "abc" counts as 0 without an error.
    const Case cases[] = {
        {"24", 0, 24},
        {" 7 patches", 0, 7},
        {"abc", 0, 0},
        {"1000", 0, 1000},
        {"-1", 1, 1000},
        {"1001", 1, 1000},
        {"99999999999999", 1, 1000},
        {"3", 0, 3},
    };
    I1_Device_ device;
    for (const Case& c : cases) {
        EXPECT_EQ(device.SetOption("PatchesPerLine", c.value), c.result) << c.value;
        // Before any trigger, as after one.
        EXPECT_EQ(device.GetNumberOfAvailableSamples(), c.samples) << c.value;
    }
}

// Five records: L*a*b* (i, i + 0.5, -i) and spectra of 36 times 100 + i.
class SimulatedReplay : public ::testing::Test
{
protected:
    // Record 2, for example, becomes the line "2,2.500000,-2" in lab.txt and 36 times 102 in
    // spectra.txt. The members are built before this body runs, so the folder exists and is
    // already the current directory.
    SimulatedReplay()
    {
        std::string lab, spectra;
        for (int i = 0; i < 5; ++i) {
            lab +=
                std::to_string(i) + "," + std::to_string(i + 0.5) + "," + std::to_string(-i) + "\n";
            for (int b = 0; b < 36; ++b) spectra += (b ? "," : "") + std::to_string(100 + i);
            spectra += "\n";
        }
        folder_.Write("settings.ini", "[offline]\nchartNum=1\nlab=lab.txt\nspectrum=spectra.txt\n");
        folder_.Write("lab.txt", lab);
        folder_.Write("spectra.txt", spectra);
    }

    template <typename Device> static void Prepare(Device& device, const char* mode)
    {
        // The defaults go in before the two options of the test, which must have the last word.
        // With two patches per line, a strip is two records.
        device.ReadDummyData();
        device.SetDefaultOptions();
        device.SetOption("PatchesPerLine", "2");
        device.SetOption("MeasurementMode", mode);
    }

    // The first L* and the first band of each sample.
    template <typename Device> static std::vector<float> Strip(Device& device)
    {
        std::vector<float> strip;
        for (int i = 0; i < device.GetNumberOfAvailableSamples(); ++i) {
            // Preset to -1, so that a call that returns 0 without writing can be told from one
            // that delivers zeros.
            float lab[3] = {-1, -1, -1};
            float spectrum[36] = {-1};
            EXPECT_EQ(device.GetTriStimulus(lab, i), 0);
            EXPECT_EQ(device.GetSpectrum(spectrum, i), 0);
            strip.push_back(lab[0]);
            strip.push_back(spectrum[0]);
        }
        return strip;
    }

    // The order of these two members matters: current_ needs the path of folder_, and is destroyed
    // before it.
    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory current_{folder_.Path()};
};

TEST_F(SimulatedReplay, EachTriggerTakesOneStripAndAnEmptyQueueGivesZeros)
{
    I1_Device_ device;
    Prepare(device, "ReflectanceScan");
    EXPECT_EQ(Strip(device), (std::vector<float>{0, 0, 0, 0})) << "nothing measured yet";
    // Five records at two per strip: 0 and 1, then 2 and 3, then 4 padded with zeros, then nothing
    // but zeros. Running out is no error, as the status stays 0 and the count stays 2.
    const std::vector<std::vector<float>> strips = {
        {0, 100, 1, 101}, {2, 102, 3, 103}, {4, 104, 0, 0}, {0, 0, 0, 0}};
    for (const auto& expected : strips) {
        EXPECT_EQ(device.TriggerMeasurement(), 0);
        EXPECT_EQ(device.GetNumberOfAvailableSamples(), 2);
        EXPECT_EQ(Strip(device), expected);
    }
}

TEST_F(SimulatedReplay, InDualScanModeTheI1Pro2TakesAStripOnEverySecondTrigger)
{
    I1_Device_ pro2;
    Prepare(pro2, "DualReflectanceScan");
    pro2.TriggerMeasurement();
    pro2.TriggerMeasurement();
    // Two triggers take one strip of two, so 5 records become 3, and the next pair leaves 1. The
    // i1Pro 3 below gets to 3 with a single trigger.
    EXPECT_EQ(pro2.QueuedRecords(), 3u);
    pro2.TriggerMeasurement();
    pro2.TriggerMeasurement();
    EXPECT_EQ(pro2.QueuedRecords(), 1u);

    I1PRO3_Device_ pro3;
    Prepare(pro3, "DualReflectanceScan");
    pro3.TriggerMeasurement();
    EXPECT_EQ(pro3.QueuedRecords(), 3u);
}

TEST_F(SimulatedReplay, TriStimulusFollowsTheColourSpaceAndRefusesBadIndexes)
{
    I1_Device_ device;
    Prepare(device, "ReflectanceScan");
    // The second trigger replaces the first strip, so index 0 is now record 2 and index 1 is
    // record 3, with L*a*b* (3, 3.5, -3).
    device.TriggerMeasurement();
    device.TriggerMeasurement();

    device.SetOption("ColorSpaceDescription.Type", "RGB");
    float rgb[3] = {};
    ASSERT_EQ(device.GetTriStimulus(rgb, 1), 0);
    const COLORREF expected = YenoCommonNative::Utility::LabToRGB(3, 3.5, -3);
    // A COLORREF holds red in its lowest byte, then green, then blue.
    EXPECT_EQ(rgb[0], static_cast<float>(expected & 0xFF));
    EXPECT_EQ(rgb[1], static_cast<float>((expected >> 8) & 0xFF));
    EXPECT_EQ(rgb[2], static_cast<float>((expected >> 16) & 0xFF));

    device.SetOption("ColorSpaceDescription.Type", "XYZ");
    float untouched[3] = {-1, -1, -1};
    // A colour space the device does not deliver still returns 0, but leaves the caller's values
    // alone.
    EXPECT_EQ(device.GetTriStimulus(untouched, 0), 0);
    EXPECT_EQ(untouched[0], -1);

    float spectrum[36] = {-1};
    // The strip has indexes 0 and 1, so these are the nearest ones outside on either side.
    for (int index : {-1, 2}) {
        EXPECT_EQ(device.GetTriStimulus(untouched, index), 1);
        EXPECT_EQ(device.GetSpectrum(spectrum, index), 1);
    }
    EXPECT_EQ(untouched[0], -1);
    EXPECT_EQ(spectrum[0], -1);
}

// The events a device handed to its handler, with what the test wants done
// on the polling thread when one arrives.
struct Events
{
    // Guards codes, which the polling thread writes and the test thread reads.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::int32_t> codes;
    std::function<void(I1_Device_*, std::int32_t)> onEvent;

    static void Handler(I1_Device_* device, std::int32_t code, void* context)
    {
        auto* self = static_cast<Events*>(context);
        {
            std::lock_guard lock(self->mutex);
            self->codes.push_back(code);
        }
        self->changed.notify_all();
        // Called after the code is recorded and the lock released. A blocking or throwing onEvent
        // thus can't hold up Codes() or lose the event, but WaitForCount may return while onEvent
        // is still running.
        if (self->onEvent) self->onEvent(device, code);
    }

    // Is satisfied by more events than asked for, so a test that needs an exact number compares
    // Codes() as well.
    bool WaitForCount(std::size_t count)
    {
        return TestSupport::WaitUntil(mutex, changed, [&] { return codes.size() >= count; });
    }
    std::vector<std::int32_t> Codes()
    {
        std::lock_guard lock(mutex);
        return codes;
    }
};

class SimulatedButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device_.RegisterDeviceEventHandler(&Events::Handler, &events_);
        device_.OpenDevice();
    }
    // Withdrawing waits for a handler call under way, so no call is left using events_ when the
    // members are destroyed.
    void TearDown() override { device_.RegisterDeviceEventHandler(nullptr, nullptr); }

    // Lets the button thread poll a few times, so that it has seen the key
    // as it now is.
    void Polls() { ASSERT_TRUE(input_.WaitForPauses(10, 3)); }

    // The device is declared last and so destroyed first, while the input and the events it uses
    // still exist.
    SimulatedInput input_;
    Events events_;
    I1_Device_ device_;
};

TEST_F(SimulatedButton, APressIsTheChangeFromUpToDown)
{
    SimulatedInput::TapButton();
    ASSERT_TRUE(events_.WaitForCount(1));
    // The release has to be seen by a poll before the next press, or the two would look like one
    // held key.
    Polls();
    SimulatedInput::HoldButton(true);
    ASSERT_TRUE(events_.WaitForCount(2));
    ASSERT_TRUE(input_.WaitForPauses(10, 20));
    EXPECT_EQ(events_.Codes().size(), 2u) << "a held key is one press";
    SimulatedInput::HoldButton(false);
    Polls();
    SimulatedInput::TapButton();
    ASSERT_TRUE(events_.WaitForCount(3));
    EXPECT_EQ(events_.Codes(), (std::vector<std::int32_t>{1, 1, 1}));
}

TEST_F(SimulatedButton, AnExceptionFromTheHandlerLeavesTheButtonWorking)
{
    events_.onEvent = [](I1_Device_*, std::int32_t) { throw std::runtime_error("pass failed"); };
    SimulatedInput::TapButton();
    // The event is recorded before the throw, so this only shows that the handler was entered. The
    // second press is the proof that the polling thread survived.
    ASSERT_TRUE(events_.WaitForCount(1));
    Polls();
    SimulatedInput::TapButton();
    ASSERT_TRUE(events_.WaitForCount(2));
}

TEST_F(SimulatedButton, AHandlerMayCloseTheDeviceFromTheButtonThread)
{
    std::mutex mutex;
    std::condition_variable changed;
    // A flag of its own is needed, because the event count already rises before CloseDevice is
    // called.
    bool closed = false;
    events_.onEvent = [&](I1_Device_* device, std::int32_t) {
        device->CloseDevice();
        std::lock_guard lock(mutex);
        closed = true;
        changed.notify_all();
    };
    SimulatedInput::TapButton();
    ASSERT_TRUE(TestSupport::WaitUntil(mutex, changed, [&] { return closed; }));
    EXPECT_EQ(device_.ConnectionStatus(), 1);

    // Opening again joins the thread that closed itself and starts a new one.
    events_.onEvent = nullptr;
    device_.OpenDevice();
    SimulatedInput::TapButton();
    // The press that closed the device is still in the list, so the new thread's press is the
    // second.
    ASSERT_TRUE(events_.WaitForCount(2));
}

TEST_F(SimulatedButton, WithdrawingTheHandlerWaitsForTheCallUnderWay)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, release = false;
    std::vector<std::string> order;
    events_.onEvent = [&](I1_Device_*, std::int32_t) {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        // The wait gives up the mutex while it blocks, so a withdrawal that did not wait for the
        // handler could record "withdrawn" first and fail the test.
        changed.wait(lock, [&] { return release; });
        order.push_back("handler returned");
    };
    SimulatedInput::TapButton();
    ASSERT_TRUE(TestSupport::WaitUntil(mutex, changed, [&] { return entered; }));
    std::thread withdraw([&] {
        device_.RegisterDeviceEventHandler(nullptr, nullptr);
        std::lock_guard lock(mutex);
        order.push_back("withdrawn");
    });
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    withdraw.join();
    EXPECT_EQ(order, (std::vector<std::string>{"handler returned", "withdrawn"}));
}

TEST_F(SimulatedButton, OpeningAgainKeepsTheOptionsAndReopeningRestoresTheDefaults)
{
    device_.SetOption("PatchesPerLine", "24");
    device_.SetOption("HWRevision", "Z");
    device_.OpenDevice();
    // OpenDevice on an open device leaves the options alone; only after CloseDevice does it bring
    // back "E".
    EXPECT_EQ(Option(device_, "HWRevision"), "Z");
    device_.CloseDevice();
    EXPECT_EQ(device_.ConnectionStatus(), 1);
    device_.OpenDevice();
    EXPECT_EQ(device_.ConnectionStatus(), 3);
    EXPECT_EQ(Option(device_, "HWRevision"), "E");
    EXPECT_EQ(device_.GetNumberOfAvailableSamples(), 24) << "the buffers keep their size";
}

TEST(SimulatedConnection, TogglingAttachesAndDetaches)
{
    SimulatedInput input;
    Events events;
    I1_Device_ device;
    device.ToggleConnection();
    EXPECT_EQ(device.ConnectionStatus(), 3) << "without a handler the status still toggles";
    device.ToggleConnection();
    EXPECT_EQ(device.ConnectionStatus(), 1);

    // As the binding does, the handler opens the instrument on the attach.
    events.onEvent = [](I1_Device_* attached, std::int32_t code) {
        if (code == 17) attached->OpenDevice();
    };
    device.RegisterDeviceEventHandler(&Events::Handler, &events);
    device.ToggleConnection();
    EXPECT_EQ(device.ConnectionStatus(), 3);
    SimulatedInput::TapButton();
    // The press has to be recorded before the detach, or the order 17, 1, 18 would not be certain.
    // It arrives at all because the handler opened the device on code 17.
    ASSERT_TRUE(events.WaitForCount(2));
    device.ToggleConnection();
    EXPECT_EQ(device.ConnectionStatus(), 1);
    EXPECT_EQ(events.Codes(), (std::vector<std::int32_t>{17, 1, 18}));
    device.RegisterDeviceEventHandler(nullptr, nullptr);
}

} // namespace
