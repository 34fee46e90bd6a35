/*
 * Checks the behaviour the binding interface supplies itself: how events change the connected and
 * calibrated flags, when listeners are called, and what the scan operations do when not
 * overridden. A stub whose Open can be made to throw stands in for the instrument, and recorders
 * write down what they hear. Events go in through OnSdkEvent, which updates the flags first and
 * then walks the listeners in order. OpenDevice changes the flags without telling the listeners.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "YenoCalibration/IEyeOneProSDK.h"

namespace {

using YenoCalibration::IEyeOneProSDK;
using Event = IEyeOneProSDK::EyeOneEvent;

// A binding whose Open succeeds or throws as told; everything else is the
// interface's default or does nothing.
class StubSdk : public IEyeOneProSDK
{
public:
    void Open() override
    {
        // Counted before the throw, so failed attempts are included.
        ++opens;
        if (openThrows) throw std::runtime_error("no instrument");
    }
    void Calibrate() override {}
    std::vector<Data> Scan(int) override { return {}; }
    bool IsM2Available() override { return false; }
    bool IsDualScanAvailable() override { return false; }
    char HWRevision() override { return 0; }
    int SerialNumber() override { return 0; }

    // Puts the flags into any pair directly, including calibrated without connected, so a test can
    // choose its starting point without raising events.
    void SetFlags(bool isConnected, bool isCalibrated)
    {
        connected = isConnected;
        calibrated = isCalibrated;
    }

    bool openThrows = false;
    int opens = 0;
};

// A listener bound to an object. It notes the event before it throws, so the log still shows the
// listener that ended the walk.
struct Recorder
{
    std::vector<std::string>* heard;
    std::string name;
    bool throws = false;
    void OnEvent(Event e)
    {
        heard->push_back(name + std::to_string(e));
        if (throws) throw std::runtime_error(name);
    }
};

// Target for the plain function below, which has no object of its own; it must point at a live
// vector before an event is raised.
std::vector<std::string>* plainHeard = nullptr;
void PlainListener(Event e)
{
    plainHeard->push_back("host" + std::to_string(e));
}

// Runs every case on a fresh stub, so no flag or listener carries over. An attach, event 0, opens
// the instrument and drops an old calibration; if that open throws, both flags end up false and
// the listener hears nothing. Event 5 sets both flags even from a disconnected start.
TEST(EyeOneProInterface, EventsSetTheFlagsAsTheirTableSays)
{
    struct Case
    {
        bool connected, calibrated;
        int event;
        bool openThrows;
        bool connectedAfter, calibratedAfter;
        bool listenersHear;
    };
    std::vector<Case> cases = {
        {false, false, 0, false, true, false, true}, {true, true, 0, false, true, false, true},
        {true, true, 0, true, false, false, false},  {true, true, 1, false, false, false, true},
        {false, false, 4, false, true, false, true}, {true, true, 4, false, true, false, true},
        {false, false, 5, false, true, true, true},
    };
    // Every other event leaves either pair as it is.
    for (int e : {2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
        // These two opposite pairs show each flag once set and once clear, so an event that
        // wrongly set or cleared either one would fail in one of them.
        cases.push_back({true, false, e, false, true, false, true});
        cases.push_back({false, true, e, false, false, true, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("event " + std::to_string(c.event));
        StubSdk sdk;
        std::vector<std::string> heard;
        Recorder recorder{&heard, "r"};
        sdk.listeners += YenoCommonNative::make_delegate_func(&recorder, &Recorder::OnEvent);
        sdk.SetFlags(c.connected, c.calibrated);
        sdk.openThrows = c.openThrows;
        sdk.OnSdkEvent(static_cast<Event>(c.event));
        EXPECT_EQ(sdk.IsConnected(), c.connectedAfter);
        EXPECT_EQ(sdk.IsCalibrated(), c.calibratedAfter);
        // Of these events, the attach alone may open the instrument.
        EXPECT_EQ(sdk.opens, c.event == 0 ? 1 : 0);
        EXPECT_EQ(heard.size(), c.listenersHear ? 1u : 0u);
    }
}

TEST(EyeOneProInterface, CalibratedThenDetachedGoesThroughBothPairs)
{
    StubSdk sdk;
    sdk.OnSdkEvent(IEyeOneProSDK::Calibrated); // no listener: only the flags
    EXPECT_TRUE(sdk.IsConnected() && sdk.IsCalibrated());
    sdk.OnSdkEvent(IEyeOneProSDK::Disconnected);
    EXPECT_FALSE(sdk.IsConnected() || sdk.IsCalibrated());
}

TEST(EyeOneProInterface, OpenDeviceSwallowsAFailedOpen)
{
    StubSdk sdk;
    std::vector<std::string> heard;
    Recorder recorder{&heard, "r"};
    sdk.listeners += YenoCommonNative::make_delegate_func(&recorder, &Recorder::OnEvent);
    // Both flags start set, so the check below proves that a failed open clears them rather than
    // finding them clear already.
    sdk.SetFlags(true, true);
    sdk.openThrows = true;
    EXPECT_NO_THROW(sdk.OpenDevice());
    EXPECT_FALSE(sdk.IsConnected() || sdk.IsCalibrated());
    sdk.openThrows = false;
    // The reverse start: a successful open must set connected and still discard the calibration.
    sdk.SetFlags(false, true);
    sdk.OpenDevice();
    EXPECT_TRUE(sdk.IsConnected());
    EXPECT_FALSE(sdk.IsCalibrated());
    EXPECT_TRUE(heard.empty());
}

// Five additions leave three entries, because adding the same target again has no effect. The two
// recorders share a method but are different objects, so both are kept.
TEST(EyeOneProInterface, ListenersHearInOrderOnceEachAndAThrowEndsTheWalk)
{
    StubSdk sdk;
    std::vector<std::string> heard;
    plainHeard = &heard;
    Recorder device{&heard, "device"}, manager{&heard, "manager"};
    sdk.listeners += YenoCommonNative::make_delegate_func(&device, &Recorder::OnEvent);
    sdk.listeners += YenoCommonNative::make_delegate_func(&manager, &Recorder::OnEvent);
    sdk.listeners += YenoCommonNative::make_delegate_funcS(&PlainListener);
    sdk.listeners += YenoCommonNative::make_delegate_func(&device, &Recorder::OnEvent);
    sdk.listeners += YenoCommonNative::make_delegate_funcS(&PlainListener);
    sdk.OnSdkEvent(IEyeOneProSDK::ButtonPressed);
    EXPECT_EQ(heard, (std::vector<std::string>{"device2", "manager2", "host2"}));

    heard.clear();
    manager.throws = true;
    // The manager's error reaches whoever raised the event, and the plain listener after it is
    // never called, so "host5" is missing from the log.
    EXPECT_THROW(sdk.OnSdkEvent(IEyeOneProSDK::Calibrated), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<std::string>{"device5", "manager5"}));
    // The flags keep what the event set before the walk.
    EXPECT_TRUE(sdk.IsConnected() && sdk.IsCalibrated());
}

// A binding that overrides none of these reports both passes as successful yet returns no records,
// even when asked for 24. Callers cannot take the requested count as the size of the result.
TEST(EyeOneProInterface, DefaultsOfTheScanOperations)
{
    StubSdk sdk;
    EXPECT_TRUE(sdk.RightScan(24));
    EXPECT_TRUE(sdk.LeftScan(24));
    EXPECT_TRUE(sdk.GetData(24).empty());
    sdk.PrepareRightScan();
    sdk.PrepareLeftScan();
    EXPECT_FALSE(sdk.IsConnected() || sdk.IsCalibrated());
}

} // namespace
