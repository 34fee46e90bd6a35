/*
 * Drives the scan state machine of a device through a fake binding and checks what it asks of that
 * binding and where it ends up. Button, attach and detach events enter through the binding's
 * OnSdkEvent, while open and calibrate go through the device or the manager. The fake logs its
 * calls into a vector owned by the test, and StateName turns the current state pointer into text
 * for comparison. The tests keep a raw pointer to the binding so that they can raise events and
 * script answers after handing it to the device.
 */
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "YenoCalibration/EyeOneProDevice.h"
#include "YenoCalibration/EyeOneProManager.h"

namespace {

using YenoCalibration::EyeOneProDevice;
using YenoCalibration::EyeOneProManager;
using YenoCalibration::IEyeOneProSDK;
using Event = IEyeOneProSDK::EyeOneEvent;

// A binding that records what the state machine asks of it. The passes
// answer from a script ("accept", "refuse", "throw"); Calibrate raises the
// two calibration events as the real bindings do.
class ScriptedSdk : public IEyeOneProSDK
{
public:
    explicit ScriptedSdk(std::vector<std::string>* calls) : calls_(calls) {}

    void PrepareRightScan() override { calls_->push_back("PrepareRightScan"); }
    void PrepareLeftScan() override { calls_->push_back("PrepareLeftScan"); }
    bool RightScan(int patches) override { return Pass("RightScan", patches); }
    bool LeftScan(int patches) override { return Pass("LeftScan", patches); }
    std::vector<Data> GetData(int count) override
    {
        // The count is part of the log entry, so a test can prove that the device passes on its
        // own patch count.
        calls_->push_back("GetData " + std::to_string(count));
        return std::vector<Data>(count);
    }
    void Open() override
    {
        calls_->push_back("Open");
        // The call is logged before the throw, so a failed attempt still shows up as "Open" in the
        // expected calls.
        if (openFails) throw std::runtime_error("no instrument");
    }
    void Calibrate() override
    {
        calls_->push_back("Calibrate");
        // Both events are raised synchronously inside this call, so the state has already changed
        // when Calibrate returns to the test.
        OnSdkEvent(CalibrationStarted);
        OnSdkEvent(Calibrated);
    }
    std::vector<Data> Scan(int) override { return {}; }
    bool IsM2Available() override { return true; }
    bool IsDualScanAvailable() override { return true; }
    char HWRevision() override { return 'E'; }
    int SerialNumber() override { return 1; }

    // Answers for coming passes, taken from the front. An empty queue means the pass is accepted.
    std::deque<std::string> passes;
    bool openFails = false;

private:
    // Shared body of both scan passes: logs the name with the patch count, for example "RightScan
    // 24", then acts on the next scripted answer. Any text other than "accept" and "throw" counts
    // as a refusal.
    bool Pass(const char* name, int patches)
    {
        calls_->push_back(std::string(name) + " " + std::to_string(patches));
        // Held as a copy, because the pop below destroys the queue's own string.
        const std::string answer = passes.empty() ? "accept" : passes.front();
        // Removed before the throw, so a throwing answer is used up and cannot leak into the next
        // press.
        if (!passes.empty()) passes.pop_front();
        if (answer == "throw") throw std::runtime_error("option error");
        return answer == "accept";
    }

    std::vector<std::string>* calls_;
};

// Names the state by comparing its address with the device's own state objects. Null is the
// machine before an open or after a detach, and "?" would mean a state that the device does not
// expose here.
const char* StateName(EyeOneProDevice& device)
{
    const auto* state = device.State();
    if (state == nullptr) return "none";
    if (state == device.NormalState()) return "Normal";
    if (state == device.CalibratedState()) return "Calibrated";
    if (state == device.RightScanState()) return "RightScan";
    if (state == device.LeftScanState()) return "LeftScan";
    return "?";
}

// HostListener is a plain function with no object to carry context, so the log and the device
// reach it through these globals. Both must be set before an event is raised with the listener
// attached.
std::vector<std::string>* hostHeard = nullptr;
EyeOneProDevice* hostDevice = nullptr;
// The host's callback: notes the state the device is in when it hears.
void HostListener(Event e)
{
    // The event is written as its number, so a button press heard in the right scan state gives
    // "host2 RightScan".
    hostHeard->push_back("host" + std::to_string(e) + " " + StateName(*hostDevice));
}

// One step of a run: what is done, the pass's answer, what the binding is
// asked for, and the state afterwards.
struct Step
{
    const char* action;
    // An empty answer queues nothing, which fits steps that should reach no pass.
    const char* answer;
    std::vector<std::string> calls;
    const char* state;
};

// Walks one device through the table, so each row starts in the state the row before it left. A
// refused pass falls back to Calibrated, while a throwing pass stays where it was: after the left
// pass throws, the next press repeats LeftScan without a new right pass. Calibrating gets out of
// either scan state. Inserting or moving a row changes what the later rows start from.
TEST(EyeOneProDevice, ButtonPressesRunTheTwoPassScanAsTheStateTableSays)
{
    const std::vector<Step> steps = {
        {"press", "", {}, "none"},
        {"calibrate", "", {}, "none"},
        {"open", "", {"Open"}, "Normal"},
        {"press", "", {}, "Normal"},
        {"calibrate", "", {"Calibrate"}, "Calibrated"},
        {"press", "", {"PrepareRightScan"}, "RightScan"},
        {"press", "accept", {"RightScan 24", "PrepareLeftScan"}, "LeftScan"},
        {"press", "accept", {"LeftScan 24"}, "Calibrated"},
        {"press", "", {"PrepareRightScan"}, "RightScan"},
        {"press", "refuse", {"RightScan 24"}, "Calibrated"},
        {"press", "", {"PrepareRightScan"}, "RightScan"},
        {"press", "throw", {"RightScan 24"}, "RightScan"},
        {"calibrate", "", {"Calibrate"}, "Calibrated"},
        {"press", "", {"PrepareRightScan"}, "RightScan"},
        {"press", "accept", {"RightScan 24", "PrepareLeftScan"}, "LeftScan"},
        {"press", "throw", {"LeftScan 24"}, "LeftScan"},
        {"press", "refuse", {"LeftScan 24"}, "Calibrated"},
        {"press", "", {"PrepareRightScan"}, "RightScan"},
        {"press", "accept", {"RightScan 24", "PrepareLeftScan"}, "LeftScan"},
        {"calibrate", "", {"Calibrate"}, "Calibrated"},
        {"detach", "", {}, "none"},
        {"press", "", {}, "none"},
        {"calibrate", "", {}, "none"},
        {"attach", "", {"Open"}, "Normal"},
        {"detach", "", {}, "none"},
        {"open", "", {"Open"}, "Normal"},
    };
    // Declared before the device so that the log outlives it.
    std::vector<std::string> calls;
    auto* sdk = new ScriptedSdk(&calls);
    EyeOneProDevice device(24, sdk);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + " " + step.action + " " + step.answer);
        // Cleared per step, so an empty expected list proves that this step asked nothing of the
        // binding.
        calls.clear();
        if (*step.answer) sdk->passes.push_back(step.answer);
        const std::string action = step.action;
        if (action == "press" && std::string(step.answer) == "throw") {
            // The pass's error leaves the machine towards whoever delivered
            // the press.
            EXPECT_THROW(sdk->OnSdkEvent(IEyeOneProSDK::ButtonPressed), std::runtime_error);
        } else if (action == "press") {
            sdk->OnSdkEvent(IEyeOneProSDK::ButtonPressed);
        } else if (action == "calibrate") {
            device.Calibrate();
        } else if (action == "open") {
            device.OpenDevice();
        } else if (action == "attach") {
            // The binding opens the instrument itself while handling this event, which is why an
            // attach row expects "Open" as the open row does.
            sdk->OnSdkEvent(IEyeOneProSDK::Connected);
        } else if (action == "detach") {
            sdk->OnSdkEvent(IEyeOneProSDK::Disconnected);
        }
        EXPECT_EQ(calls, step.calls);
        EXPECT_STREQ(StateName(device), step.state);
    }
}

// Shows that the state and the connection flags are separate: after a failed open the machine is
// in Normal although the device reports itself as not connected.
TEST(EyeOneProDevice, AFailedOpenStillGivesNormalAndPressesDoNothing)
{
    std::vector<std::string> calls;
    auto* sdk = new ScriptedSdk(&calls);
    sdk->openFails = true;
    EyeOneProDevice device(24, sdk);
    device.OpenDevice();
    EXPECT_STREQ(StateName(device), "Normal");
    EXPECT_FALSE(device.IsConnected() || device.IsCalibrated());
    sdk->OnSdkEvent(IEyeOneProSDK::ButtonPressed);
    // An attach whose open fails is not heard by the machine either.
    sdk->OnSdkEvent(IEyeOneProSDK::Disconnected);
    sdk->OnSdkEvent(IEyeOneProSDK::Connected);
    EXPECT_STREQ(StateName(device), "none");
    // Two opens and nothing else: one from OpenDevice and one from the attach event. The press in
    // between left no trace.
    EXPECT_EQ(calls, (std::vector<std::string>{"Open", "Open"}));
}

TEST(EyeOneProManager, ForwardsToTheDeviceAndTheHostHearsAfterTheMachine)
{
    std::vector<std::string> calls, heard;
    auto* sdk = new ScriptedSdk(&calls);
    auto* device = new EyeOneProDevice(24, sdk);
    EyeOneProManager manager(device);
    // The manager exposes the binding's own listener list rather than a copy, so a host added
    // through it hears the events raised on the binding.
    EXPECT_EQ(manager.listeners, &sdk->listeners);
    hostHeard = &heard;
    hostDevice = device;
    *manager.listeners += YenoCommonNative::make_delegate_funcS(&HostListener);

    manager.OpenDevice();
    EXPECT_TRUE(manager.IsConnected());
    EXPECT_FALSE(manager.IsCalibrated());
    manager.Calibrate();
    EXPECT_TRUE(manager.IsCalibrated());
    sdk->OnSdkEvent(IEyeOneProSDK::ButtonPressed);
    // The fake returns as many records as it is asked for, so 24 here comes from the patch count
    // given to the device.
    EXPECT_EQ(manager.GetScanData().size(), 24u);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Open", "Calibrate", "PrepareRightScan", "GetData 24"}));
    // The machine has moved on before the host hears each event.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"host4 Normal", "host5 Calibrated", "host2 RightScan"}));
}

} // namespace
