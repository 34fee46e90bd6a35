// Both SDK bindings over the fake instrument library, from one set of cases;
// where the i1Pro 3 differs, an expected call is marked "2:" (i1Pro 2 only)
// or "3:" (i1Pro 3 only).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <dlfcn.h>

#include "FakeSdkControl.h"
#include "SdkCallbackGate.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/SimulatedInput.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCalibration/EyeOnePro2SDK.h"
#include "YenoCalibration/EyeOnePro3SDK.h"
#include "YenoCalibration/EyeOneProDevice.h"
#include "YenoCalibration/EyeOneProManager.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace {

using YenoCalibration::EyeOneProDevice;
using YenoCalibration::IEyeOneProSDK;
using YenoCommonNative::YenoRuntimeException;
using Calls = std::vector<std::string>;

// One row of the parameter table, holding what the tests expect to differ between the two
// bindings. The line, function and file values are compared exactly with what a
// YenoRuntimeException reports, so a binding that starts to report other values needs the matching
// change here.
struct Kind
{
    const char* name;
    // Decides in Expected() which marked calls count: true keeps the "2:" entries, false the "3:"
    // ones. Some tests also branch on it directly, where a form of scan exists for one kind only.
    bool pro2;
    const char* library;      // the fake library's file name, without ".so"
    // The path is relative to the current directory, which is why the fixture moves into its
    // temporary folder before a binding is made.
    const char* resourceFile; // where the binding looks for it
    // Goes in front of an export name, both in the message for a missing symbol and in the one for
    // a failed call: "I1_" with "GetOption" gives "can not find I1_GetOption Function." and
    // "I1_GetOption_ error occured."
    const char* prefix;
    const char* sourceFile;
    const char* implName;
    // A library that cannot be loaded reports the first number. A missing export reports the
    // second plus ten for each place in functionNames, so for the first kind SetGlobalOption, at
    // index 6, gives 1102 + 60 = 1162.
    int libraryLine, firstFunctionLine;
    int notConnectedLine, multipleLine, openLine;
    int calibrateSpotLine, calibrateScanLine;
    int scanSpotLine, scanSequentialLine;
    int getOptionLine, setOptionLine;
    const char* libraryMessage;
    const char* instrument; // "i1Pro2" in the messages
    // Returns a new binding that the caller has to take over; the fixture puts it into a
    // unique_ptr at once. The tests pass true for the flag throughout.
    std::function<IEyeOneProSDK*(bool)> make;
};

// GoogleTest finds this function through the namespace of its argument and uses it to show the
// parameter in failure reports. It has to stay in the same namespace as Kind, or the struct is
// printed as raw bytes.
void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

// The values are matched to the fields of Kind by position alone. Most are plain integers in a
// row, so two swapped numbers still compile and show up only as wrong line expectations in the
// tests.
const Kind kinds[] = {
    {"Pro2",
     true,
     "FakeI1Pro",
     "resource/Pro2SDK/i1Pro.so",
     "I1_",
     "EyeOnePro2SDK",
     "YenoCalibration::EyeOnePro2SDK::EyeOnePro2SDKImpl::",
     1092,
     1102,
     273,
     281,
     293,
     336,
     354,
     413,
     461,
     991,
     1015,
     "can not find i1Pro.dll.",
     "i1Pro2",
     [](bool useSdk) { return new YenoCalibration::EyeOnePro2SDK(useSdk); }},
    {"Pro3",
     false,
     "FakeI1Pro3",
     "resource/Pro3SDK/i1Pro3.so",
     "I1PRO3_",
     "EyeOnePro3SDK",
     "YenoCalibration::EyeOnePro3SDK::EyeOnePro3SDKImpl::",
     1173,
     1183,
     268,
     276,
     288,
     333,
     352,
     414,
     462,
     1072,
     1096,
     "can not find i1Pro3.dll.",
     "i1Pro3",
     [](bool useSdk) { return new YenoCalibration::EyeOnePro3SDK(useSdk); }},
};

// The order is part of the expectations. The index gives the reported line, in steps of ten, and
// tells whether SetGlobalOption, at index 6, was already bound when a later name turned out to be
// missing. Each name is also the ending of a fake library file that lacks just this export, for
// example "FakeI1Pro_no_GetOption".
const char* const functionNames[] = {
    "GetOption",
    "SetOption",
    "Calibrate",
    "TriggerMeasurement",
    "GetTriStimulus",
    "GetGlobalOption",
    "SetGlobalOption",
    "GetDevices",
    "CloseDevice",
    "OpenDevice",
    "GetConnectionStatus",
    "GetNumberOfAvailableSamples",
    "GetSpectrum",
    "GetDensities",
    "GetDensity",
    "SetSubstrate",
    "RegisterDeviceEventHandler",
};

// What a throw carried.
struct Thrown
{
    std::string message, function, file;
    int line = 0;
    int code = 0;
};

// Runs the call and copies what the exception carried, since the exception itself is gone once the
// handler ends. Nullopt means that nothing was thrown, so callers assert on the result before they
// read it. An exception of another type is not caught here and fails the test through GoogleTest.
std::optional<Thrown> ThrownBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const YenoRuntimeException& e) {
        return Thrown{e.what(), e.Function(), e.File(), e.Line(), e.Code()};
    }
    return std::nullopt;
}

// Events go into the same log as the SDK calls, as "event 4" for instance. That makes the order
// between the two testable: whether an event came before or after a trigger is simply its place in
// the list.
void NoteEvent(IEyeOneProSDK::EyeOneEvent e)
{
    FakeSdk::Note("event " + std::to_string(e));
}

// Each test gets a fake SDK in a known state, a temporary folder as current directory with the
// fake library in its place, and no binding yet. A test calls Make() when construction itself
// matters, and Opened() when it starts from a connected instrument with an empty log.
class Binding : public ::testing::TestWithParam<Kind>
{
protected:
    Binding()
    {
        // The fake keeps its state outside the fixture, so it is cleared before the default
        // answers are set. These describe an instrument with both dual modes and M2; a test that
        // needs less overwrites a single option.
        FakeSdk::Reset();
        FakeSdk::SetOption("SerialNumber", "202931");
        FakeSdk::SetOption("HWRevision", "E");
        FakeSdk::SetOption(
            "AvailableMeasurementModes",
            "ReflectanceSpot;ReflectanceScan;DualReflectanceSpot;DualReflectanceScan");
        FakeSdk::SetOption("AvailableIlluminationsKey", "M2");
        current_.emplace(folder_.Path());
        Install(kind().library);
    }
    ~Binding() override
    {
        // The binding goes first because its release still calls the library, to close the handle
        // and reset the options. The reset of the fake then wipes those last calls along with the
        // rest.
        sdk_.reset();
        FakeSdk::Reset();
    }

    const Kind& kind() const { return GetParam(); }

    // Puts this build of the fake library where the binding looks for it.
    void Install(const std::string& library)
    {
        const auto target = folder_.Path() / kind().resourceFile;
        std::filesystem::create_directories(target.parent_path());
        // The old link must go before a new one is made, since create_symlink fails on an existing
        // path. Removing a path that is not there is no error, so the first install takes the same
        // way.
        std::filesystem::remove(target);
        std::filesystem::create_symlink(std::string(FAKE_SDK_DIRECTORY) + "/" + library + ".so",
                                        target);
    }

    bool LibraryLoaded() const
    {
        const std::string path = (folder_.Path() / kind().resourceFile).string();
        // RTLD_NOLOAD loads nothing and yields a handle only if the library is already in the
        // process. Such a handle still counts as one more reference, so it is given back at once;
        // otherwise this question would itself keep the library loaded and spoil the later checks.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (module != nullptr) dlclose(module);
        return module != nullptr;
    }

    IEyeOneProSDK& Make()
    {
        // The new binding is built before reset() destroys the previous one, so in a test that
        // calls this twice both exist for a moment. If the constructor throws, sdk_ keeps what it
        // held. The listener is added after construction, so it cannot record an event raised
        // during it.
        sdk_.reset(kind().make(true));
        sdk_->listeners += YenoCommonNative::make_delegate_funcS(&NoteEvent);
        return *sdk_;
    }

    IEyeOneProSDK& Opened()
    {
        Make().OpenDevice();
        EXPECT_TRUE(sdk_->IsConnected());
        // Drops the calls made by registering and opening, so that the expectations of a test
        // begin with its own first action.
        FakeSdk::ClearCalls();
        return *sdk_;
    }

    // The calls of this kind: entries marked for the other kind are left out.
    Calls Expected(const Calls& calls) const
    {
        // The marker is two characters long and is cut off when an entry is kept. "2:GetOption
        // LastScanDirectionKey" becomes "GetOption LastScanDirectionKey" for the i1Pro 2 and
        // vanishes for the i1Pro 3; entries without a marker pass unchanged.
        Calls result;
        for (const std::string& call : calls) {
            if (call.rfind("2:", 0) == 0) {
                if (kind().pro2) result.push_back(call.substr(2));
            } else if (call.rfind("3:", 0) == 0) {
                if (!kind().pro2) result.push_back(call.substr(2));
            } else {
                result.push_back(call);
            }
        }
        return result;
    }

    std::string Function(const char* method) const { return std::string(kind().implName) + method; }

    // The members are destroyed from the last to the first, and the order matters: the binding
    // goes before the simulated input, and the current directory is restored before the temporary
    // folder is removed.
    TestSupport::TemporaryFolder folder_;
    std::optional<TestSupport::ScopedCurrentDirectory> current_;
    TestSupport::SimulatedInput input_;
    std::unique_ptr<IEyeOneProSDK> sdk_;
};

// The generator turns the kind's name into the test suffix, such as "Pro2". GoogleTest accepts
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Kinds, Binding, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Binding, EachMissingExportFailsWithItsMessageAndReleasesTheLibrary)
{
    // The bound is the number of entries in functionNames and has to grow with it, or a new export
    // goes untested.
    for (int i = 0; i < 17; ++i) {
        const std::string name = std::string(kind().prefix) + functionNames[i];
        SCOPED_TRACE(name);
        FakeSdk::ClearCalls();
        // Swaps in the build that lacks this one export. The rest of its exports are there, so the
        // binding gets exactly as far as index i before it fails.
        Install(std::string(kind().library) + "_no_" + functionNames[i]);
        const auto thrown = ThrownBy([&] { Make(); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->message, "can not find " + name + " Function.");
        EXPECT_EQ(thrown->code, 3);
        EXPECT_EQ(thrown->line, kind().firstFunctionLine + 10 * i);
        EXPECT_EQ(thrown->function, Function("GetEyeOneProAPI"));
        EXPECT_EQ(thrown->file, kind().sourceFile);
        // The global reset only once its entry was bound (the seventh).
        EXPECT_EQ(FakeSdk::Calls(), i > 6 ? Calls{"SetGlobalOption Reset=All"} : Calls{});
        // A constructor that throws runs no destructor of its own object, so the failure path has
        // to let go of the library by itself. This check notices when it does not.
        EXPECT_FALSE(LibraryLoaded());
    }
}

TEST_P(Binding, AMissingOrBrokenLibraryFailsWithTheLibraryMessage)
{
    std::filesystem::remove(folder_.Path() / kind().resourceFile);
    // First there is no file at all, then a text file that the loader rejects. Both end in the
    // same message and line, so a caller cannot tell them apart.
    for (bool present : {false, true}) {
        if (present) folder_.Write(kind().resourceFile, "not a shared library");
        const auto thrown = ThrownBy([&] { Make(); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->message, kind().libraryMessage);
        EXPECT_EQ(thrown->code, 3);
        EXPECT_EQ(thrown->line, kind().libraryLine);
        EXPECT_EQ(thrown->function, Function("GetEyeOneProAPI"));
    }
    EXPECT_TRUE(FakeSdk::Calls().empty());
}

TEST_P(Binding, ConstructionOnlyRegistersAndReleaseClosesThenResets)
{
    Make();
    EXPECT_EQ(FakeSdk::Calls(), Calls{"RegisterDeviceEventHandler"});
    EXPECT_FALSE(sdk_->IsConnected());
    EXPECT_EQ(sdk_->SerialNumber(), 0);
    EXPECT_EQ(sdk_->HWRevision(), '\0');
    // Without an open instrument there is no handle, so the first release is only the global
    // reset. The second half of the test opens first and expects the close ahead of the reset.
    FakeSdk::ClearCalls();
    sdk_.reset();
    EXPECT_EQ(FakeSdk::Calls(), Calls{"SetGlobalOption Reset=All"});
    EXPECT_FALSE(LibraryLoaded());

    Opened();
    EXPECT_TRUE(LibraryLoaded());
    sdk_.reset();
    EXPECT_EQ(FakeSdk::Calls(), (Calls{"CloseDevice first", "SetGlobalOption Reset=All"}));
    EXPECT_FALSE(LibraryLoaded());
}

TEST_P(Binding, OpenReadsSerialRevisionAndCapabilities)
{
    Make();
    // Make() is used instead of Opened() because the calls of the opening are the subject here and
    // Opened() would discard them.
    FakeSdk::ClearCalls();
    sdk_->OpenDevice();
    EXPECT_TRUE(sdk_->IsConnected());
    EXPECT_FALSE(sdk_->IsCalibrated());
    EXPECT_EQ(sdk_->SerialNumber(), 202931);
    EXPECT_EQ(sdk_->HWRevision(), 'E');
    // The log is compared after the accessors above have run. They appear in it with no call of
    // their own, so the serial number, the revision and the two flags come from what the opening
    // stored.
    EXPECT_EQ(FakeSdk::Calls(),
              Expected({"GetDevices", "OpenDevice first", "GetOption SerialNumber",
                        "GetOption HWRevision", "2:GetOption AvailableMeasurementModes",
                        "GetOption AvailableIlluminationsKey"}));
}

TEST_P(Binding, OpenFailuresThrowTheirMessages)
{
    // One answer of the SDK to the search for devices and to the opening, with the error it must
    // lead to. A failed search counts before the number of devices, as the first case shows: it
    // lists one instrument and is still "not connected".
    struct Case
    {
        std::int32_t devicesResult, count;
        bool list;
        std::int32_t openResult;
        std::string message;
        int line;
    };
    const std::string instrument = kind().instrument;
    const std::string openMessage = std::string(kind().prefix) + "OpenDevice_ error occured.";
    // Any count other than 1 takes the "multiple" message in these cases, 0 as well as 2. The last
    // case gets through the search and fails only when the device itself is opened.
    const Case cases[] = {
        {1, 1, true, 0, instrument + " is not connected.", kind().notConnectedLine},
        {0, 0, true, 0, "multiple " + instrument + " is connected.", kind().multipleLine},
        {0, 2, true, 0, "multiple " + instrument + " is connected.", kind().multipleLine},
        // A list the SDK left empty is no instrument.
        {0, 1, false, 0, instrument + " is not connected.", kind().notConnectedLine},
        {0, 1, true, 5, openMessage, kind().openLine},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        FakeSdk::SetDevices(c.devicesResult, c.count,
                            c.list ? std::vector<void*>{FakeSdk::FirstHandle()}
                                   : std::vector<void*>{});
        FakeSdk::SetResult("OpenDevice", c.openResult);
        const auto thrown = ThrownBy([&] { sdk_->Open(); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->message, c.message);
        EXPECT_EQ(thrown->line, c.line);
        EXPECT_EQ(thrown->function, Function("Open"));
        EXPECT_EQ(thrown->code, 3);
        // Through OpenDevice the same failure only shows in the flags.
        sdk_->OnSdkEvent(IEyeOneProSDK::Calibrated);
        EXPECT_NO_THROW(sdk_->OpenDevice());
        EXPECT_FALSE(sdk_->IsConnected() || sdk_->IsCalibrated());
    }
}

TEST_P(Binding, AlreadyOpenAnswerLeavesAFreshObjectEmpty)
{
    // Open() does not treat the answer 20 as an error, unlike the 5 in the failure cases, but it
    // takes over nothing from the instrument either: the serial number and the revision keep their
    // initial values.
    FakeSdk::SetResult("OpenDevice", 20);
    Make();
    EXPECT_NO_THROW(sdk_->Open());
    EXPECT_EQ(sdk_->SerialNumber(), 0);
    EXPECT_EQ(sdk_->HWRevision(), '\0');
    FakeSdk::ClearCalls();
    sdk_.reset();
    // No handle was taken, so none is closed.
    EXPECT_EQ(FakeSdk::Calls(), Calls{"SetGlobalOption Reset=All"});
}

TEST_P(Binding, SerialNumberAndRevisionTexts)
{
    struct Case
    {
        const char* serial;
        int number;
        const char* revision;
        char letter;
    };
    // The number is read as far as it goes: leading blanks and a sign are accepted, reading stops
    // at the first other character, and text without digits gives 0. "  -12x" thus becomes -12.
    // Values beyond int stop at its limits instead of wrapping. The revision is the first
    // character as it stands, even a blank, or NUL for an empty text.
    const Case cases[] = {
        {"202931", 202931, "E", 'E'},
        {"  -12x", -12, "", '\0'},
        {"+7", 7, "AB", 'A'},
        {"abc", 0, " ", ' '},
        {"", 0, "E", 'E'},
        {"99999999999", INT_MAX, "E", 'E'},
        {"-99999999999", INT_MIN, "E", 'E'},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        FakeSdk::SetOption("SerialNumber", c.serial);
        FakeSdk::SetOption("HWRevision", c.revision);
        // Opening again on the same object must replace the earlier values, including a letter
        // that becomes NUL in the second case.
        sdk_->Open();
        EXPECT_EQ(sdk_->SerialNumber(), c.number);
        EXPECT_EQ(sdk_->HWRevision(), c.letter);
    }
}

TEST_P(Binding, AReopenKeepsTheInstrumentOpenAndANewHandleClosesTheOldOne)
{
    Opened();
    sdk_->OnSdkEvent(IEyeOneProSDK::Disconnected);
    sdk_->OnSdkEvent(IEyeOneProSDK::Connected);
    EXPECT_TRUE(sdk_->IsConnected());
    // The same handle came back: nothing was closed.
    for (const std::string& call : FakeSdk::Calls()) EXPECT_NE(call.rfind("CloseDevice", 0), 0u);

    // Now the SDK lists another instrument. The new handle is opened before the old one is closed,
    // and from then on the binding owns only the second, which the release at the end confirms.
    FakeSdk::SetDevices(0, 1, {FakeSdk::SecondHandle()});
    FakeSdk::ClearCalls();
    sdk_->Open();
    const Calls calls = FakeSdk::Calls();
    // The entries are read by index below, so a log that is too short has to stop the test here.
    // The first entry, calls[0], is the search for devices.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1], "OpenDevice second");
    EXPECT_EQ(calls[2], "CloseDevice first");
    FakeSdk::ClearCalls();
    sdk_.reset();
    EXPECT_EQ(FakeSdk::Calls(), (Calls{"CloseDevice second", "SetGlobalOption Reset=All"}));
}

TEST_P(Binding, CapabilityPiecesMatchExactly)
{
    struct Case
    {
        const char* key;
        const char* value;
        bool available;
    };
    // 1021 characters and the three of ";M2" make 1024, so the last piece ends exactly at the
    // buffer's end and must still be found without a terminator. In the other text the first 1024
    // characters are all filler. Both strings must outlive the cases, which keep only pointers
    // into them.
    const std::string longList = std::string(1021, 'x') + ";M2"; // fills the buffer, no NUL
    const std::string tooLong = std::string(1024, 'x') + ";M2";  // M2 beyond the buffer
    // The list is split at semicolons and a piece has to be equal to the name: a longer name,
    // other capitals or a leading blank do not match. Empty pieces between, before or after
    // semicolons do no harm.
    const Case cases[] = {
        {"AvailableMeasurementModes", "ReflectanceScan;DualReflectanceScanX", false},
        {"AvailableMeasurementModes", "ReflectanceScan;;DualReflectanceScan", true},
        {"AvailableMeasurementModes", "DualReflectanceScan", true},
        {"AvailableMeasurementModes", "dualreflectancescan; DualReflectanceScan", false},
        {"AvailableMeasurementModes", "", false},
        {"AvailableIlluminationsKey", "M0;M2", true},
        {"AvailableIlluminationsKey", ";M2;", true},
        {"AvailableIlluminationsKey", "M2x;M1", false},
        {"AvailableIlluminationsKey", longList.c_str(), true},
        {"AvailableIlluminationsKey", tooLong.c_str(), false},
    };
    Opened();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::string(c.value).substr(0, 60));
        // The option changes after the opening and no new opening follows, so the accessors must
        // ask the SDK at the time of the call to give the expected answers.
        FakeSdk::SetOption(c.key, c.value);
        FakeSdk::ClearCalls();
        if (std::string(c.key) == "AvailableIlluminationsKey") {
            EXPECT_EQ(sdk_->IsM2Available(), c.available);
        } else if (kind().pro2) {
            EXPECT_EQ(sdk_->IsDualScanAvailable(), c.available);
        } else {
            // The i1Pro 3 never offers the dual scan and does not ask.
            EXPECT_FALSE(sdk_->IsDualScanAvailable());
            EXPECT_TRUE(FakeSdk::Calls().empty());
        }
    }
}

TEST_P(Binding, OptionErrorsThrowFromTheirAccessor)
{
    Opened();
    FakeSdk::SetResult("GetOption", 1);
    auto thrown = ThrownBy([&] { sdk_->IsM2Available(); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->message, std::string(kind().prefix) + "GetOption_ error occured.");
    EXPECT_EQ(thrown->line, kind().getOptionLine);
    EXPECT_EQ(thrown->function, Function("GetOption"));
    // Reads have to work again before the second half, which is about writes. There only the write
    // of one key is refused, and the error names SetOption, not the preparation that called it.
    FakeSdk::SetResult("GetOption", 0);
    FakeSdk::FailOptionWrite("IndicatorLedKey");
    thrown = ThrownBy([&] { sdk_->PrepareLeftScan(); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->message, std::string(kind().prefix) + "SetOption_ error occured.");
    EXPECT_EQ(thrown->line, kind().setOptionLine);
    EXPECT_EQ(thrown->function, Function("SetOption"));
    EXPECT_EQ(thrown->code, 3);
}

TEST_P(Binding, CalibrationWritesTheModesOfTheInstrument)
{
    Opened();
    sdk_->Calibrate();
    EXPECT_TRUE(sdk_->IsConnected() && sdk_->IsCalibrated());
    // The instrument is calibrated twice, once in the spot mode and once in the scan mode. Event 4
    // comes after the first mode is written and before the first Calibrate, event 5 only after the
    // second one has succeeded.
    EXPECT_EQ(FakeSdk::Calls(),
              Expected({"2:SetOption MeasurementMode=DualReflectanceSpot",
                        "3:SetOption MeasurementMode=ReflectanceSpot", "event 4", "Calibrate",
                        "2:SetOption MeasurementMode=DualReflectanceScan",
                        "3:SetOption MeasurementMode=ReflectanceScan", "Calibrate", "event 5"}));

    // An i1Pro 2 without the dual modes calibrates in the plain ones.
    FakeSdk::SetOption("AvailableMeasurementModes", "ReflectanceSpot;ReflectanceScan");
    // The calibration itself makes no GetOption call in these lists, so a changed set of modes
    // takes effect only when an opening has read it.
    sdk_->Open();
    FakeSdk::ClearCalls();
    sdk_->Calibrate();
    EXPECT_EQ(FakeSdk::Calls(),
              (Calls{"SetOption MeasurementMode=ReflectanceSpot", "event 4", "Calibrate",
                     "SetOption MeasurementMode=ReflectanceScan", "Calibrate", "event 5"}));
}

TEST_P(Binding, ACalibrationErrorStopsBeforeItsEnd)
{
    // The queued results are used up one for each Calibrate call. {1} fails the spot calibration;
    // {0, 1} lets it pass and fails the scan calibration, which reports another line. Each round
    // starts with a new binding, so no flag is carried over.
    for (const auto& [results, line] : std::vector<std::pair<std::vector<std::int32_t>, int>>{
             {{1}, kind().calibrateSpotLine}, {{0, 1}, kind().calibrateScanLine}}) {
        Opened();
        FakeSdk::QueueResults("Calibrate", results);
        const auto thrown = ThrownBy([&] { sdk_->Calibrate(); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->message, std::string(kind().prefix) + "Calibrate_ error occured.");
        EXPECT_EQ(thrown->line, line);
        EXPECT_EQ(thrown->function, Function("Calibrate"));
        EXPECT_TRUE(sdk_->IsConnected());
        EXPECT_FALSE(sdk_->IsCalibrated());
        const Calls calls = FakeSdk::Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "event 5"), 0);
    }
}

TEST_P(Binding, PreparationsShowTheWaitingIndication)
{
    Opened();
    sdk_->PrepareRightScan();
    sdk_->PrepareLeftScan();
    // The two preparations differ in the LED text only on the i1Pro 2; the i1Pro 3 has one waiting
    // text for both directions. The option that suppresses the success indication is written by
    // the right preparation alone.
    EXPECT_EQ(FakeSdk::Calls(),
              Expected({"SetOption OnMeasurementSuccessNoLedIndication=1",
                        "2:SetOption IndicatorLedKey=IndicatorLedWait4RightScan",
                        "3:SetOption IndicatorLedKey=IndicatorLedWait4Scan", "event 10",
                        "2:SetOption IndicatorLedKey=IndicatorLedWait4LeftScan",
                        "3:SetOption IndicatorLedKey=IndicatorLedWait4Scan", "event 11"}));
}

// What the first pass does up to its trigger, with the markers still in it; Expected() resolves
// them later. The 24 in PatchesPerLine is the count that the tests hand to RightScan, so the two
// belong together.
const Calls rightScanSetup = {
    "SetOption Colorimetric.Illumination=D50",
    "SetOption Colorimetric.Observer=TwoDegree",
    "SetOption Colorimetric.WhiteBase=Absolute",
    "SetOption Colorimetric.DensityStandard=ANSIT",
    "SetOption Colorimetric.DensityFilterMode=Auto",
    "2:SetOption MeasurementMode=DualReflectanceScan",
    "3:SetOption MeasurementMode=ReflectanceScan",
    "2:SetOption ScanDirectionKey=1",
    "SetOption RecognitionKey=RecognitionPosition",
    "SetOption OnMeasurementSuccessNoLedIndication=1",
    "SetOption PatchesPerLine=24",
    "event 13",
    "TriggerMeasurement",
};

// The first list is taken by value, so the shared constants can be extended without being changed.
Calls Join(Calls first, const Calls& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The calls of reading a strip of `count` samples.
Calls StripRead(int count)
{
    Calls calls = {"GetNumberOfAvailableSamples", "SetOption ResultIndexKey=M2"};
    for (int i = 0; i < count; ++i) {
        const std::string index = std::to_string(i);
        calls.insert(calls.end(),
                     {"GetSpectrum " + index, "SetOption ColorSpaceDescription.Type=CIELab",
                      "GetTriStimulus " + index, "SetOption ColorSpaceDescription.Type=RGB",
                      "GetTriStimulus " + index});
    }
    return calls;
}

TEST_P(Binding, ScanPassesAcceptOrRefuseAndAlwaysEndWithEvent12)
{
    // The cases follow the checks of a pass in their order: trigger, number of samples, direction.
    // A failure ends the sequence there, so with 23 samples the direction is not even read. A
    // refused pass, a trigger error included, returns false and does not throw.
    struct Case
    {
        const char* name;
        bool right;
        std::int32_t trigger, samples;
        const char* direction; // what "LastScanDirectionKey" reads
        bool accepted;
        Calls calls;
        bool skipForPro3; // the i1Pro 3 does not read the direction
    };
    // The second pass writes none of the colour, mode or patch settings; its expected calls rely
    // on those the first pass left behind. Note that the direction is written as 1 or 2 but read
    // back as 1 or -1.
    const Calls leftStart = {"2:SetOption ScanDirectionKey=2", "event 15", "TriggerMeasurement"};
    const Case cases[] = {
        {"first accepted", true, 0, 24, "1", true,
         Join(rightScanSetup,
              {"2:SetOption ResultIndexKey=M0", "3:SetOption ResultIndexKey=M2",
               "GetNumberOfAvailableSamples", "2:GetOption LastScanDirectionKey",
               "SetOption IndicatorLedKey=IndicatorLedSucceeded", "event 14", "event 12"}),
         false},
        {"first, wrong direction", true, 0, 24, "-1", false,
         Join(rightScanSetup, {"SetOption ResultIndexKey=M0", "GetNumberOfAvailableSamples",
                               "GetOption LastScanDirectionKey",
                               "SetOption IndicatorLedKey=IndicatorLedFailed", "event 12"}),
         true},
        {"first, 23 samples", true, 0, 23, "1", false,
         Join(rightScanSetup, {"2:SetOption ResultIndexKey=M0", "3:SetOption ResultIndexKey=M2",
                               "GetNumberOfAvailableSamples",
                               "SetOption IndicatorLedKey=IndicatorLedFailed", "event 12"}),
         false},
        {"first, trigger error", true, 7, 24, "1", false,
         Join(rightScanSetup, {"SetOption IndicatorLedKey=IndicatorLedFailed", "event 12"}), false},
        {"second accepted", false, 0, 24, "-1", true,
         Join(leftStart,
              {"SetOption ResultIndexKey=M2", "GetNumberOfAvailableSamples",
               "2:GetOption LastScanDirectionKey",
               "SetOption IndicatorLedKey=IndicatorLedSucceeded", "event 16", "event 12"}),
         false},
        {"second, wrong direction", false, 0, 24, "1", false,
         Join(leftStart, {"SetOption ResultIndexKey=M2", "GetNumberOfAvailableSamples",
                          "GetOption LastScanDirectionKey",
                          "SetOption IndicatorLedKey=IndicatorLedFailed", "event 12"}),
         true},
        {"second, trigger error", false, 1, 24, "-1", false,
         Join(leftStart, {"SetOption IndicatorLedKey=IndicatorLedFailed", "event 12"}), false},
    };
    Opened();
    for (const Case& c : cases) {
        // With 24 samples and a direction it does not read, the i1Pro 3 would accept these passes,
        // so the refusal expected here cannot apply to it.
        if (c.skipForPro3 && !kind().pro2) continue;
        SCOPED_TRACE(c.name);
        FakeSdk::ClearCalls();
        FakeSdk::SetResult("TriggerMeasurement", c.trigger);
        FakeSdk::SetSampleCount(c.samples);
        FakeSdk::SetOption("LastScanDirectionKey", c.direction);
        // The counter runs on over the cases, so only the difference across this one pass is
        // compared.
        const long before = input_.Pauses(1000);
        const bool accepted = c.right ? sdk_->RightScan(24) : sdk_->LeftScan(24);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(FakeSdk::Calls(), Expected(c.calls));
        // Only an accepted pass waits, after its success event.
        EXPECT_EQ(input_.Pauses(1000) - before, c.accepted ? 1 : 0);
    }
}

// The binding that ReadTheStrip reads from, and what it was handed: a host
// that takes the strip when event 16 arrives.
IEyeOneProSDK* stripSource = nullptr;
std::vector<IEyeOneProSDK::Data> stripRead;

// The delegate takes a plain function with no context, so the binding and the result travel
// through the two globals. GetData() is called from within the event, while LeftScan() is still
// running on the same object.
void ReadTheStrip(IEyeOneProSDK::EyeOneEvent e)
{
    if (e == IEyeOneProSDK::LeftScanSucceeded) stripRead = stripSource->GetData(24);
}

TEST_P(Binding, ASecondPassReadsItsStripOnceWhileEvent16IsRaised)
{
    struct Case
    {
        const char* name;
        const char* failing; // the read that answers an error, or none
        std::vector<std::int32_t> results;
        std::size_t records; // what the host is handed
    };
    // 23 good answers and then an error: the strip fails on its very last patch. {0, 5} below
    // fails on the first patch instead, where the Lab read succeeds and the RGB read does not.
    // Neither leaves a partial strip.
    std::vector<std::int32_t> lastSpectrum(24, 0);
    lastSpectrum.back() = 1;
    const Case cases[] = {
        {"every read answers", nullptr, {}, 24},
        // A strip that cannot be read reaches the host empty, which the
        // strip check refuses; the pass itself went as any other.
        {"spectrum of the last patch fails", "GetSpectrum", lastSpectrum, 0},
        {"display colour of the first patch fails", "GetTriStimulus", {0, 5}, 0},
    };
    Opened();
    stripSource = sdk_.get();
    // Joins after the listener that Make() added, so "event 16" is in the log before the calls of
    // the strip read, as the expected list has it.
    sdk_->listeners += YenoCommonNative::make_delegate_funcS(&ReadTheStrip);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSdk::ClearCalls();
        FakeSdk::SetSampleCount(24);
        FakeSdk::SetOption("LastScanDirectionKey", "-1");
        if (c.failing != nullptr) FakeSdk::QueueResults(c.failing, c.results);
        // Otherwise the records of an earlier case could stand in for a pass that never raised its
        // event.
        stripRead.clear();
        // The pass reports success in the failing cases too: its result is settled before the host
        // reads the strip.
        EXPECT_TRUE(sdk_->LeftScan(24));
        EXPECT_EQ(stripRead.size(), c.records);
        if (c.failing != nullptr) continue;
        // The pass's own calls, then the one read of the strip inside event
        // 16, then the end of the pass.
        EXPECT_EQ(
            FakeSdk::Calls(),
            Expected(Join(Join({"2:SetOption ScanDirectionKey=2", "event 15", "TriggerMeasurement",
                                "SetOption ResultIndexKey=M2", "GetNumberOfAvailableSamples",
                                "2:GetOption LastScanDirectionKey",
                                "SetOption IndicatorLedKey=IndicatorLedSucceeded", "event 16"},
                               StripRead(24)),
                          {"event 12"})));
    }
    stripSource = nullptr;
}

TEST_P(Binding, APassThatThrowsStillEndsWithEvent12)
{
    Opened();
    // PatchesPerLine is the last write before event 13. The pass has therefore begun but not been
    // announced when it throws, and event 12 must still be the last entry although the error goes
    // on to the caller.
    FakeSdk::FailOptionWrite("PatchesPerLine");
    const auto thrown = ThrownBy([&] { sdk_->RightScan(24); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->function, Function("SetOption"));
    const Calls calls = FakeSdk::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "event 12");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "event 13"), 0);
}

// Builds a sample whose values can be told apart by place: with base 20 the spectrum runs from 20
// to 55 and Lab is 20, 20.5, -20. A mixed-up index or sample then shows up as a wrong number.
FakeSdk::Sample MakeSample(float base, float r, float g, float b)
{
    FakeSdk::Sample sample{};
    for (int i = 0; i < 36; ++i) sample.spectrum[i] = base + i;
    sample.lab[0] = base;
    sample.lab[1] = base + 0.5f;
    sample.lab[2] = -base;
    sample.rgb[0] = r;
    sample.rgb[1] = g;
    sample.rgb[2] = b;
    return sample;
}

TEST_P(Binding, GetDataReadsEverySampleInOrder)
{
    Opened();
    FakeSdk::SetSampleCount(2);
    FakeSdk::SetSamples({MakeSample(10, 1, 2, 3), MakeSample(20, 200, 100, 50)});
    const auto records = sdk_->GetData(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].lab[0], 20);
    EXPECT_EQ(records[1].lab[2], -20);
    EXPECT_EQ(records[1].spectrum[35], 55);
    // The colour is packed with red in the lowest byte, then green, then blue: 1, 2, 3 give 1 +
    // 512 + 196608 = 197121. The second sample uses three different large values, so swapped
    // channels are noticed.
    EXPECT_EQ(records[0].rgb, 1u | 2u << 8 | 3u << 16);
    EXPECT_EQ(records[1].rgb, 200u | 100u << 8 | 50u << 16);
    const Calls perSample = {"SetOption ColorSpaceDescription.Type=CIELab",
                             "SetOption ColorSpaceDescription.Type=RGB"};
    EXPECT_EQ(
        FakeSdk::Calls(),
        (Calls{"GetNumberOfAvailableSamples", "SetOption ResultIndexKey=M2", "GetSpectrum 0",
               perSample[0], "GetTriStimulus 0", perSample[1], "GetTriStimulus 0", "GetSpectrum 1",
               perSample[0], "GetTriStimulus 1", perSample[1], "GetTriStimulus 1"}));
    // After a read the colour type stays at RGB and is not put back. Code that needs Lab has to
    // write the type itself, as the scans do at their start.
    EXPECT_EQ(FakeSdk::Option("ColorSpaceDescription.Type"), "RGB");
}

TEST_P(Binding, GetDataIsEmptyForAnotherCountOrAFailedRead)
{
    struct Case
    {
        const char* name;
        std::int32_t samples;
        int count;
        const char* failing; // a read that answers an error
        std::vector<std::int32_t> results;
    };
    // A matching count is not enough: -5 samples for a count of -5 still give nothing. An error in
    // any read discards the whole result, as in the spectrum case, where the first of two samples
    // had been read without error.
    const Case cases[] = {
        {"23 of 24", 23, 24, "", {}},
        {"negative", -5, -5, "", {}},
        {"absurd", INT_MAX, 24, "", {}},
        {"spectrum error", 2, 2, "GetSpectrum", {0, 1}},
        {"colour error", 1, 1, "GetTriStimulus", {0, 4}},
    };
    Opened();
    FakeSdk::SetSamples({MakeSample(1, 0, 0, 0), MakeSample(2, 0, 0, 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSdk::ClearCalls();
        FakeSdk::SetSampleCount(c.samples);
        if (*c.failing) FakeSdk::QueueResults(c.failing, c.results);
        EXPECT_TRUE(sdk_->GetData(c.count).empty());
        // The result index is written whatever the count.
        const Calls calls = FakeSdk::Calls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[1], "SetOption ResultIndexKey=M2");
    }
}

TEST_P(Binding, DisplayColourBytesAreDefinedForEveryFloat)
{
    struct Case
    {
        float r, g, b;
        std::uint32_t rgb;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The fraction is cut off towards zero and the low eight bits are kept, so 256 gives 0, 257.5
    // gives 1 and -1 gives 255. NaN, the infinity and 1e30 give 0. A direct cast of a float that
    // does not fit the target type is undefined in C++, so these cases pin the result down.
    const Case cases[] = {
        {255.9f, 256.0f, 0.0f, 255u},
        {nan, -1.0f, 1e30f, 255u << 8},
        {-0.5f, 127.99f, -inf, 127u << 8},
        {511.0f, -256.0f, 257.5f, 255u | 1u << 16},
    };
    Opened();
    FakeSdk::SetSampleCount(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
        FakeSdk::SetSamples({MakeSample(0, c.r, c.g, c.b)});
        const auto records = sdk_->GetData(1);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].rgb, c.rgb);
    }
}

TEST_P(Binding, ScanPicksItsFormByCountAndCapabilities)
{
    const Calls colour = {"SetOption ColorSpaceDescription.Type=CIELab",
                          "SetOption Colorimetric.Illumination=D50",
                          "SetOption Colorimetric.Observer=TwoDegree",
                          "SetOption Colorimetric.WhiteBase=Absolute",
                          "SetOption Colorimetric.DensityStandard=ANSIT",
                          "SetOption Colorimetric.DensityFilterMode=Auto"};
    const Calls read = {"GetNumberOfAvailableSamples", "SetOption ResultIndexKey=M2"};
    struct Case
    {
        const char* name;
        const char* modes;
        const char* illuminations;
        int count;
        Calls calls;
    };
    // A count of 1 selects the spot form, 24 one of the scans. The first case lists
    // DualReflectanceScan but not DualReflectanceSpot and still expects the dual spot mode on the
    // i1Pro 2: the scan entry decides for both.
    const Case cases[] = {
        {"spot", "ReflectanceSpot;DualReflectanceScan", "M2", 1,
         Join(Join(colour, {"2:SetOption MeasurementMode=DualReflectanceSpot",
                            "3:SetOption MeasurementMode=ReflectanceSpot", "event 6",
                            "TriggerMeasurement", "event 7", "SetOption ResultIndexKey=M2"}),
              read)},
        {"spot without M2", "ReflectanceSpot", "M0", 1,
         Join(Join(colour, {"SetOption MeasurementMode=ReflectanceSpot", "event 6",
                            "TriggerMeasurement", "event 7", "SetOption ResultIndexKey=M0"}),
              read)},
        {"sequential", "ReflectanceScan", "M2", 24,
         Join(Join(colour,
                   {"SetOption MeasurementMode=ReflectanceScan",
                    "SetOption RecognitionKey=RecognitionBasic", "event 8", "TriggerMeasurement",
                    "event 9", "SetOption ResultIndexKey=M2", "event 9"}),
              read)},
    };
    Opened();
    // With no samples the final read ends after its first two calls and the result is empty, which
    // keeps the expected lists down to the scan itself.
    FakeSdk::SetSampleCount(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSdk::SetOption("AvailableMeasurementModes", c.modes);
        FakeSdk::SetOption("AvailableIlluminationsKey", c.illuminations);
        sdk_->Open();
        FakeSdk::ClearCalls();
        EXPECT_TRUE(sdk_->Scan(c.count).empty());
        EXPECT_EQ(FakeSdk::Calls(), Expected(c.calls));
    }
}

TEST_P(Binding, DualScanRunsBothPassesInOneCallOnTheI1Pro2Only)
{
    Opened();
    FakeSdk::SetSampleCount(24);
    FakeSdk::SetSamples(std::vector<FakeSdk::Sample>(24, MakeSample(5, 1, 1, 1)));
    // Each read of the key takes the next answer, so the first pass sees 1 and the second -1, the
    // directions they require. A fixed answer would make one of the two fail.
    FakeSdk::QueueOptionReads("LastScanDirectionKey", {"1", "-1"});
    const auto records = sdk_->Scan(24);
    EXPECT_EQ(records.size(), 24u);
    const Calls calls = FakeSdk::Calls();
    if (!kind().pro2) {
        // The i1Pro 3 scans in the plain mode although the instrument lists
        // the dual one.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "event 8"), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "event 3"), 0);
        EXPECT_EQ(input_.Pauses(1000), 0);
        return;
    }
    // The sequence differs from RightScan() and LeftScan(): here events 14 and 16 follow directly
    // on the trigger, before the number of samples and the direction are checked, while the single
    // passes raise them only once accepted. The last entry is already the start of the strip read.
    const Calls expectedStart = {"SetOption MeasurementMode=DualReflectanceScan",
                                 "SetOption ScanDirectionKey=1",
                                 "SetOption RecognitionKey=RecognitionPosition",
                                 "SetOption PatchesPerLine=24",
                                 "SetOption OnMeasurementSuccessNoLedIndication=1",
                                 "SetOption IndicatorLedKey=IndicatorLedWait4RightScan",
                                 "event 3",
                                 "event 13",
                                 "TriggerMeasurement",
                                 "event 14",
                                 "SetOption ResultIndexKey=M0",
                                 "GetNumberOfAvailableSamples",
                                 "GetOption LastScanDirectionKey",
                                 "SetOption IndicatorLedKey=IndicatorLedSucceeded",
                                 "SetOption ScanDirectionKey=2",
                                 "SetOption IndicatorLedKey=IndicatorLedWait4LeftScan",
                                 "event 15",
                                 "TriggerMeasurement",
                                 "event 16",
                                 "SetOption ResultIndexKey=M2",
                                 "GetNumberOfAvailableSamples",
                                 "GetOption LastScanDirectionKey",
                                 "SetOption IndicatorLedKey=IndicatorLedSucceeded",
                                 "GetNumberOfAvailableSamples"};
    // The log has to be longer than the six skipped entries and the compared ones together, or the
    // range below would run past its end.
    ASSERT_GT(calls.size(), 6 + expectedStart.size());
    EXPECT_EQ(Calls(calls.begin() + 6, calls.begin() + 6 + expectedStart.size()), expectedStart);
    // One wait after each accepted pass. The repeat below adds none, so the same total is expected
    // again.
    EXPECT_EQ(input_.Pauses(1000), 2);

    // A wrong direction after the first pass gives up at once, without a wait.
    FakeSdk::QueueOptionReads("LastScanDirectionKey", {"-1"});
    EXPECT_TRUE(sdk_->Scan(24).empty());
    EXPECT_EQ(input_.Pauses(1000), 2);
    EXPECT_EQ(FakeSdk::Option("IndicatorLedKey"), "IndicatorLedFailed");
}

TEST_P(Binding, TriggerErrorsOfTheDirectMeasurementsThrow)
{
    Opened();
    FakeSdk::SetOption("AvailableMeasurementModes", "ReflectanceScan");
    sdk_->Open();
    FakeSdk::SetResult("TriggerMeasurement", 2);
    const std::string message = std::string(kind().prefix) + "TriggerMeasurement_ error occured.";
    // Unlike in the single passes, a failed trigger is an exception here, with the method and the
    // line of the form that the count selected.
    for (const auto& [count, method, line] : std::vector<std::tuple<int, const char*, int>>{
             {1, "ScanSpot", kind().scanSpotLine},
             {24, "ScanSequential", kind().scanSequentialLine}}) {
        // The count comes from a structured binding, which a C++17 lambda cannot capture by name
        // alone; the explicit initializer makes it a proper reference.
        const auto thrown = ThrownBy([&, &count = count] { sdk_->Scan(count); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->message, message);
        EXPECT_EQ(thrown->line, line);
        EXPECT_EQ(thrown->function, Function(method));
    }
    if (kind().pro2) {
        // With the dual scan listed, a count of 1 goes through DualScanSpot. That method is tested
        // for the i1Pro 2 only, so its line stands here and not in the table. The trigger error
        // set above is still in force.
        FakeSdk::SetOption("AvailableMeasurementModes", "DualReflectanceScan");
        sdk_->Open();
        const auto thrown = ThrownBy([&] { sdk_->Scan(1); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->line, 516);
        EXPECT_EQ(thrown->function, Function("DualScanSpot"));
    }
}

// Events from the library's own thread.

TEST_P(Binding, SdkEventCodesAreTranslatedOnTheLibrarysThread)
{
    Opened();
    // Codes 2 and 19 leave no trace in the log and 1 arrives as event 2. Then 18 gives event 1,
    // and 17 opens the instrument again before it raises event 0, so a listener hears of the
    // connection when the device is already usable.
    FakeSdk::RaiseEvents({2, 19, 1, 18, 17});
    // The events are delivered on another thread, so the log is complete only after this wait.
    FakeSdk::WaitForEvents();
    EXPECT_EQ(FakeSdk::Calls(), Expected({"event 2", "event 1", "GetDevices", "OpenDevice first",
                                          "GetOption SerialNumber", "GetOption HWRevision",
                                          "2:GetOption AvailableMeasurementModes",
                                          "GetOption AvailableIlluminationsKey", "event 0"}));
    // Attached again with the same handle: open and usable.
    EXPECT_TRUE(sdk_->IsConnected());
    FakeSdk::ClearCalls();
    sdk_->Calibrate();
    EXPECT_TRUE(sdk_->IsCalibrated());
}

TEST_P(Binding, AnErrorOfAPressEndsInTheCallbackAndTheMachineGoesOn)
{
    // The device drives the binding through its states here, so the test makes its own and leaves
    // the fixture's sdk_ empty.
    auto device = std::make_unique<EyeOneProDevice>(24, kind().make(true));
    *device->EventListeners() += YenoCommonNative::make_delegate_funcS(&NoteEvent);
    device->OpenDevice();
    device->Calibrate();
    // This is the first write of the right preparation, which a press starts in the calibrated
    // state. Refusing it makes the step fail before anything else is changed.
    FakeSdk::FailOptionWrite("OnMeasurementSuccessNoLedIndication");
    FakeSdk::ClearCalls();
    FakeSdk::RaiseEvents({1});
    FakeSdk::WaitForEvents();
    // The pass threw on its first write; the walk ended there and the
    // state stayed.
    EXPECT_EQ(FakeSdk::Calls(), Calls{"SetOption OnMeasurementSuccessNoLedIndication=1"});
    EXPECT_EQ(device->State(), device->CalibratedState());

    // The same press is repeated with the write allowed again, which shows that the failed one
    // left the device able to go on.
    FakeSdk::AllowOptionWrite("OnMeasurementSuccessNoLedIndication");
    FakeSdk::ClearCalls();
    FakeSdk::RaiseEvents({1});
    FakeSdk::WaitForEvents();
    // The listener hears of the press, event 2, only after the device has acted on it. That is why
    // the failed press above left no such entry: the error came before its turn.
    EXPECT_EQ(FakeSdk::Calls(), Expected({"SetOption OnMeasurementSuccessNoLedIndication=1",
                                          "2:SetOption IndicatorLedKey=IndicatorLedWait4RightScan",
                                          "3:SetOption IndicatorLedKey=IndicatorLedWait4Scan",
                                          "event 10", "event 2"}));
    EXPECT_EQ(device->State(), device->RightScanState());
}

TEST_P(Binding, NoEventReachesADestroyedBinding)
{
    Opened();
    // The events are raised only after the release is complete. Here that is certain, while the
    // next test lets the two overlap.
    sdk_.reset();
    FakeSdk::ClearCalls();
    // The library still holds the handler and the old context.
    FakeSdk::RaiseEvents({17, 1, 18});
    FakeSdk::WaitForEvents();
    EXPECT_TRUE(FakeSdk::Calls().empty());
}

TEST_P(Binding, DestructionWaitsForEventsUnderWayOnTheLibrarysThread)
{
    for (int round = 0; round < 5; ++round) {
        Opened();
        std::vector<std::int32_t> codes;
        // 150 codes keep the library's thread busy while the binding is used and then destroyed.
        // The test has no expected calls, as the overlap differs from run to run; what counts is
        // that each round finishes without a crash or a hang.
        for (int i = 0; i < 50; ++i) codes.insert(codes.end(), {18, 17, 1});
        FakeSdk::RaiseEvents(codes);
        // Listeners may join while events are delivered.
        for (int i = 0; i < 20; ++i) {
            sdk_->listeners += YenoCommonNative::make_delegate_funcS(&NoteEvent);
            (void)sdk_->IsConnected();
        }
        sdk_.reset();
        // Events still queued must run out before the fake is reset, or they would fall into the
        // state of the next round.
        FakeSdk::WaitForEvents();
        FakeSdk::Reset();
        // The reset also dropped the answers from the fixture's constructor, so the next opening
        // needs a new set.
        FakeSdk::SetOption("SerialNumber", "1");
        FakeSdk::SetOption("HWRevision", "E");
        FakeSdk::SetOption("AvailableMeasurementModes", "ReflectanceScan");
        FakeSdk::SetOption("AvailableIlluminationsKey", "M2");
    }
}

TEST_P(Binding, OpensOnTheCallersAndTheLibrarysThreadsAtOnce)
{
    Opened();
    std::vector<std::int32_t> codes;
    // Each pair detaches and attaches the instrument, and the last code is an attach. With the
    // events all delivered, the binding must therefore end up connected, however the two threads
    // took turns.
    for (int i = 0; i < 100; ++i) codes.insert(codes.end(), {18, 17});
    FakeSdk::RaiseEvents(codes);
    for (int i = 0; i < 100; ++i) {
        // Opens while the library's thread may be opening too, and reads the values the other one
        // may be writing. The serial number at the end must be whole and not a leftover of an
        // interrupted opening.
        sdk_->OpenDevice();
        (void)sdk_->SerialNumber();
        (void)sdk_->HWRevision();
    }
    FakeSdk::WaitForEvents();
    EXPECT_TRUE(sdk_->IsConnected());
    EXPECT_EQ(sdk_->SerialNumber(), 202931);
}

} // namespace

namespace {

// The manager that DisposeAfterTheStrip deletes, as a host that is done once
// the strip is in may do from the library's thread.
YenoCalibration::EyeOneProManager* managerToDispose = nullptr;

// The event is recorded first, so the log shows the moment of the disposal.
void DisposeAfterTheStrip(IEyeOneProSDK::EyeOneEvent e)
{
    NoteEvent(e);
    // std::exchange clears the global before the destructor starts. Should the event come again,
    // the delete gets a null pointer, which does nothing.
    if (e == IEyeOneProSDK::LeftScanSucceeded) delete std::exchange(managerToDispose, nullptr);
}

// The same, as soon as the calibration starts on the caller's thread.
void DisposeWhenCalibrationStarts(IEyeOneProSDK::EyeOneEvent e)
{
    NoteEvent(e);
    if (e == IEyeOneProSDK::CalibrationStarted) delete std::exchange(managerToDispose, nullptr);
}

} // namespace

TEST_P(Binding, AHostMayDisposeTheManagerInTheMiddleOfAPassOnTheLibrarysThread)
{
    managerToDispose =
        new YenoCalibration::EyeOneProManager(new EyeOneProDevice(24, kind().make(true)));
    *managerToDispose->listeners += YenoCommonNative::make_delegate_funcS(&DisposeAfterTheStrip);
    managerToDispose->OpenDevice();
    managerToDispose->Calibrate();
    FakeSdk::SetSampleCount(24);
    FakeSdk::SetSamples(std::vector<FakeSdk::Sample>(24, MakeSample(5, 1, 1, 1)));
    FakeSdk::QueueOptionReads("LastScanDirectionKey", {"1", "-1"});
    FakeSdk::ClearCalls();
    // Three presses take a calibrated device through the strip: the first prepares the right scan,
    // the next two run the passes. The manager is deleted inside the third, while its code is
    // still on the stack.
    FakeSdk::RaiseEvents({1, 1, 1});
    FakeSdk::WaitForEvents();
    // Proves that the host was reached and did delete the manager; without that, the calls below
    // would say nothing about disposal.
    ASSERT_EQ(managerToDispose, nullptr);
    // The pass ran to its end unheard; only then did the release close the
    // instrument and reset the library.
    const Calls calls = FakeSdk::Calls();
    const auto strip = std::find(calls.begin(), calls.end(), "event 16");
    ASSERT_NE(strip, calls.end());
    // A pass normally ends with event 12 after event 16. Its absence shows that the listeners were
    // dropped at once, although the device was released only later.
    EXPECT_EQ(Calls(strip + 1, calls.end()),
              (Calls{"CloseDevice first", "SetGlobalOption Reset=All"}));
}

TEST_P(Binding, AHostMayDisposeTheManagerWhenItsOwnCalibrationStarts)
{
    managerToDispose =
        new YenoCalibration::EyeOneProManager(new EyeOneProDevice(24, kind().make(true)));
    *managerToDispose->listeners +=
        YenoCommonNative::make_delegate_funcS(&DisposeWhenCalibrationStarts);
    managerToDispose->OpenDevice();
    FakeSdk::ClearCalls();
    // This time the delete happens on the caller's own thread, inside the very call that is
    // running. The method must return normally, and the pointer may not be used after it.
    managerToDispose->Calibrate();
    ASSERT_EQ(managerToDispose, nullptr);
    // The calibration ran to its end unheard; the release came after it.
    EXPECT_EQ(FakeSdk::Calls(),
              Expected({"2:SetOption MeasurementMode=DualReflectanceSpot",
                        "3:SetOption MeasurementMode=ReflectanceSpot", "event 4", "Calibrate",
                        "2:SetOption MeasurementMode=DualReflectanceScan",
                        "3:SetOption MeasurementMode=ReflectanceScan", "Calibrate",
                        "CloseDevice first", "SetGlobalOption Reset=All"}));
}

// The SDK keeps the context it was given even after a binding is gone, and a new object may get
// the old one's address. The registration must therefore be a value of its own and not the
// object's address.
TEST(SdkCallbackGate, AnOldRegistrationNeverReachesAnObjectAtTheSameAddress)
{
    using YenoCalibration::SdkCallbackGate;
    int object = 0;
    void* first = SdkCallbackGate::Register(&object);
    {
        // The delivery lives only in this block, so none is under way when the registration is
        // withdrawn.
        SdkCallbackGate delivery(first);
        ASSERT_TRUE(delivery);
        EXPECT_EQ(delivery.Target(), &object);
    }
    SdkCallbackGate::Withdraw(first);
    // A binding of another kind made at the same address registers anew;
    // the SDK that still calls the first handler must not reach it.
    void* second = SdkCallbackGate::Register(&object);
    // The same object is registered again on purpose: only a different value lets the gate tell
    // the old registration from the new one.
    EXPECT_NE(second, first);
    EXPECT_FALSE(SdkCallbackGate(first));
    EXPECT_TRUE(SdkCallbackGate(second));
    SdkCallbackGate::Withdraw(second);
    // Withdrawing works for the second registration as it did for the first, so a late call with
    // either value finds no target.
    EXPECT_FALSE(SdkCallbackGate(second));
}
