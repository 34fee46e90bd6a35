// The host side of a calibration run. It links only the two shared
// libraries: the printer list, the printer monitor and the instrument come
// from the common one, the calibration manager and the strip check from the
// calibration one. Everything runs on the user-interface thread of an
// application with a main window, as in the host application; the
// instrument's events arrive on the instrument's threads and are handed to
// that thread before anything looks at them.
#include "CalibrationRun.h"
#include "CaptureFiles.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "System/Exception.h"
#include "System/Windows/Application.h"
#include "Tarvo7DRIMCLI/Tarvo7CheckScanDataCLI.h"
#include "Tarvo7DRIMCLI/Tarvo7DRIMManagerCLI.h"
#include "YenoCommonCLI/EyeOneProManagerCLI.h"
#include "YenoCommonCLI/USBManagerCLI.h"
#include "YenoCommonCLI/USBMonitorCLI.h"
#include "YenoPlatform/KeyState.h"
#include "win32/Input.h"

namespace Calibrate {
namespace {

using System::gcnew;
using System::Ref;
using System::String;
using Tarvo7DRIMCLI::Tarvo7CheckScanDataCLI;
using Tarvo7DRIMCLI::Tarvo7DRIMManagerCLI;
using YenoCommonCLI::EyeOneProManagerCLI;
using FloatTable = Ref<System::Array2D<float>>;

// The chart: four pages of 12, 7, 12 and 7 strips of 24 patches; pages 0
// and 1 are the first sheet, pages 2 and 3 the second.
constexpr int PatchesPerStrip = 24;
constexpr int CidSize = 216;

// How long an offline run waits for the simulated instrument before it
// gives up; a person at a real instrument takes as long as they need.
constexpr auto OfflineInstrumentWait = std::chrono::seconds(30);

void Say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}

std::string Joined(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

// What stops a run, with what it was doing.
struct RunFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class Run
{
public:
    explicit Run(const RunOptions& options) : options_(options) {}
    int Execute();

private:
    // Where the strip under the instrument stands, from the events of its
    // two passes.
    enum class Pass { Idle, First, FirstEnded, Second, Taken, Refused };

    // Runs one piece of the run on the user-interface thread; a failure
    // ends the run with its message.
    void Step(const char* doing, const std::function<void()>& work);
    void Fail(const std::string& message);
    void Post(std::function<void()> work);

    void OnLoaded();
    void OnLedOn(bool isRight);
    void OnLedOff();
    void OnStrip(const FloatTable& lab, const FloatTable& spectrum);
    void StartPage();
    void PromptStrip();
    void NextStrip();
    void Press();
    void Finish();
    void Report(const std::filesystem::path& cidLog) const;
    void Watch();
    void Dispose();

    const RunOptions& options_;
    Ref<System::Windows::Application> application_;
    Ref<System::Windows::Window> window_;
    Ref<YenoCommonCLI::USBManagerCLI> usb_;
    Ref<YenoCommonCLI::USBMonitorCLI> monitor_;
    Ref<EyeOneProManagerCLI> eyeOne_;
    Ref<Tarvo7DRIMManagerCLI> manager_;
    std::array<Ref<Tarvo7CheckScanDataCLI>, 4> checks_;
    Tarvo7DRIMManagerCLI::Page page_;
    int pageIndex_ = 0;
    int strip_ = 0;
    Pass pass_ = Pass::Idle;
    // Read by the offline watchdog.
    std::atomic<bool> scanning_{false};
    enum class State { Running, Calibrated, Failed } state_ = State::Running;
    const char* doing_ = "starting";

    // The offline watchdog: instrument events count as progress.
    std::thread watchdog_;
    std::mutex watchMutex_;
    std::condition_variable watchChanged_;
    unsigned progress_ = 0;
    bool stopWatching_ = false;
};

void Run::Step(const char* doing, const std::function<void()>& work)
{
    if (state_ != State::Running) return;
    doing_ = doing;
    try {
        work();
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("a failure without a message");
    }
}

void Run::Fail(const std::string& message)
{
    if (state_ != State::Running) return;
    std::fflush(stdout);
    std::fprintf(stderr, "\nyeno-calibrate: %s failed: %s\n", doing_, message.c_str());
    state_ = State::Failed;
    application_->Shutdown();
}

void Run::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(watchMutex_);
        ++progress_;
    }
    watchChanged_.notify_all();
    window_->Dispatcher()->BeginInvoke(std::move(work));
}

int Run::Execute()
{
    try {
        application_ = gcnew<System::Windows::Application>();
        window_ = gcnew<System::Windows::Window>();
        // The printer monitor needs the main window before the loop runs.
        application_->MainWindow = window_;
        auto names = gcnew<System::Collections::Generic::List<String>>();
        for (const auto& name : options_.printers) names->Add(String::FromUtf8(name));
        usb_ = gcnew<YenoCommonCLI::USBManagerCLI>(names);
        monitor_ = gcnew<YenoCommonCLI::USBMonitorCLI>(usb_);
        eyeOne_ = gcnew<EyeOneProManagerCLI>(!options_.offline);

        eyeOne_->LedOn += gcnew<EyeOneProManagerCLI::LedOnDelegate>([this](bool isRight) {
            Post([this, isRight] { Step("the scan", [&] { OnLedOn(isRight); }); });
        });
        eyeOne_->LedOff += gcnew<EyeOneProManagerCLI::LedOffDelegate>([this] {
            Post([this] { Step("the scan", [&] { OnLedOff(); }); });
        });
        eyeOne_->ScanData += gcnew<EyeOneProManagerCLI::ScanDataDelegate>([this](auto, FloatTable lab, FloatTable spectrum) {
            Post([this, lab, spectrum] { Step("the strip check", [&] { OnStrip(lab, spectrum); }); });
        });
        // After the monitor's own handler, which selects the printer.
        window_->Loaded += gcnew<System::Windows::RoutedEventHandler>(
            [this](auto, auto) { Step("selecting the printer", [&] { OnLoaded(); }); });

        if (options_.offline) watchdog_ = std::thread([this] { Watch(); });
        // The monitor selects the printer when the window has loaded.
        doing_ = "selecting the printer";
        application_->Run(window_);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\nyeno-calibrate: %s failed: %s\n", doing_, e.what());
        state_ = State::Failed;
    }
    Dispose();
    return state_ == State::Calibrated ? 0 : 1;
}

void Run::OnLoaded()
{
    const String& name = monitor_->USBDeviceName();
    if (String::IsNullOrEmpty(name)) {
        throw RunFailure("no printer whose product name contains \"" + Joined(options_.printers, "\" or \"") +
                         "\" is connected");
    }
    Say("printer: %s\n", name.ToUtf8().c_str());
    manager_ = gcnew<Tarvo7DRIMManagerCLI>(usb_, eyeOne_);

    doing_ = "the nozzle check";
    Say("nozzle check: printing... ");
    manager_->PrintNozzleCheckPattern();
    Say("printed\n");
    for (int chart = 0; chart < 2; ++chart) {
        doing_ = chart == 0 ? "printing chart sheet 1" : "printing chart sheet 2";
        Say("chart sheet %d: printing... ", chart + 1);
        manager_->PrintCalibrationChart(chart);
        Say("printed\n");
    }

    doing_ = "calibrating the instrument";
    Say(options_.offline ? "instrument: calibrating... "
                         : "instrument: calibrating (the instrument on its calibration tile)... ");
    eyeOne_->EyeOneCalibrate(0);
    if (!eyeOne_->IsConnected()) throw RunFailure("no instrument is connected");
    if (!eyeOne_->IsCalibrated()) throw RunFailure("the instrument did not calibrate");
    Say("calibrated\n");

    for (int page = 0; page < 4; ++page) checks_[static_cast<std::size_t>(page)] = gcnew<Tarvo7CheckScanDataCLI>(page);
    scanning_ = true;
    StartPage();
}

void Run::StartPage()
{
    const int strips = StripsOfPage[pageIndex_];
    page_ = gcnew<System::Array<Ref<Tarvo7DRIMManagerCLI::I1ProScanData>>>(strips);
    strip_ = 0;
    Say("page %d (sheet %d, %d strips of %d patches)%s\n", pageIndex_, pageIndex_ / 2 + 1, strips, PatchesPerStrip,
        options_.offline ? "" : ": each strip takes a press of the instrument's button, then two passes");
    PromptStrip();
}

void Run::PromptStrip()
{
    pass_ = Pass::Idle;
    Say("  strip %2d of %2d: %s", strip_ + 1, StripsOfPage[pageIndex_],
        options_.offline ? "" : "waiting for the button... ");
    Press();
}

void Run::Press()
{
    if (options_.offline) YenoPlatform::TapKey(VK_DOWN);
}

void Run::OnLedOn(bool isRight)
{
    if (!scanning_) return;
    if (isRight) {
        // The instrument waits for the first pass; a strip that was under
        // way ended without a measurement.
        if (pass_ != Pass::Idle) Say("not taken; again: ");
        pass_ = Pass::First;
        Say(options_.offline ? "first pass, " : "waiting for the first pass... ");
    } else {
        pass_ = Pass::Second;
        Say(options_.offline ? "second pass, " : "waiting for the second pass... ");
    }
    Press();
}

void Run::OnStrip(const FloatTable& lab, const FloatTable& spectrum)
{
    if (!scanning_) return;
    const int rows = lab ? lab->GetLength(0) : 0;
    if (rows != PatchesPerStrip || !spectrum || spectrum->GetLength(0) != rows) {
        Say("refused: %d patches, not %d; scan it again\n", rows, PatchesPerStrip);
        pass_ = Pass::Refused;
        return;
    }
    if (!checks_[static_cast<std::size_t>(pageIndex_)]->IsScanDataValid(strip_, lab)) {
        Say("refused by the strip check (a patch more than 20 from its target: another strip, or a bad "
            "measurement); scan it again\n");
        pass_ = Pass::Refused;
        return;
    }
    auto data = gcnew<Tarvo7DRIMManagerCLI::I1ProScanData>();
    data->lab = lab;
    data->spectrum = spectrum;
    (*page_)[strip_] = data;
    Say("taken\n");
    pass_ = Pass::Taken;
}

void Run::OnLedOff()
{
    if (!scanning_) return;
    switch (pass_) {
    case Pass::First:
        // Either the second pass's indication follows, or the first pass
        // was refused and the next press starts the strip again.
        pass_ = Pass::FirstEnded;
        return;
    case Pass::Second:
        Say("second pass not taken; again: ");
        pass_ = Pass::Idle;
        Press();
        return;
    case Pass::Refused:
        PromptStrip();
        return;
    case Pass::Taken:
        NextStrip();
        return;
    default:
        return;
    }
}

void Run::NextStrip()
{
    if (++strip_ < StripsOfPage[pageIndex_]) {
        PromptStrip();
        return;
    }
    doing_ = "handing over the page";
    manager_->SetScanData(page_);
    page_ = nullptr;
    if (++pageIndex_ < 4) {
        StartPage();
        return;
    }
    scanning_ = false;
    Finish();
}

void Run::Finish()
{
    namespace fs = std::filesystem;
    doing_ = "writing the colour ID";
    Say("colour ID: computing and writing (serial number %s)... ", options_.serial.c_str());
    const fs::file_time_type started = fs::file_time_type::clock::now();
    manager_->WriteColorID(String::FromUtf8(options_.serial));
    Say("written and verified\n");

    // The run's logs: the newest "_cid.txt" of this serial number.
    doing_ = "reading the run's logs";
    const std::string suffix = "_" + options_.serial + "_cid.txt";
    fs::path cidLog;
    for (const auto& entry : fs::directory_iterator("log")) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            entry.last_write_time() >= started - std::chrono::seconds(2) &&
            (cidLog.empty() || name > cidLog.filename().string())) {
            cidLog = entry.path();
        }
    }
    if (cidLog.empty()) throw RunFailure("the colour ID was written, but its log file \"*" + suffix + "\" is missing");
    Report(fs::absolute(cidLog));
    state_ = State::Calibrated;
    application_->Shutdown();
}

void Run::Report(const std::filesystem::path& cidLog) const
{
    std::ifstream in(cidLog);
    std::string line;
    std::getline(in, line); // the legend
    std::array<int, CidSize> written{}, computed{};
    for (int i = 0; i < CidSize; ++i) {
        char comma = 0;
        if (!(in >> written[static_cast<std::size_t>(i)] >> comma >> computed[static_cast<std::size_t>(i)]) ||
            comma != ',') {
            throw RunFailure("the colour ID log " + cidLog.string() + " is not complete");
        }
    }
    Say("colour ID, 216 values, row = nozzle + 12 * (slot + 6 * head); before the regulation\n"
        "limits (computed) and after them (written to the printer):\n%36s", "nozzle");
    for (int n = 0; n < 12; ++n) Say(" %3d", n);
    Say("\n");
    for (int first = 0; first < CidSize; first += 12) {
        for (const auto* values : {&computed, &written}) {
            if (values == &computed) {
                Say("rows %3d-%3d head %d slot %d computed:", first, first + 11, first / 72, first / 12 % 6);
            } else {
                Say("%36s", "written:");
            }
            for (int n = 0; n < 12; ++n) Say(" %3d", (*values)[static_cast<std::size_t>(first + n)]);
            Say("\n");
        }
    }
    const std::string name = cidLog.filename().string();
    const std::string stem = name.substr(0, name.size() - std::string("cid.txt").size());
    Say("log files: %s/%s{cidFromHID,cid,HeadCorrection,FID,Lab0-3,Spectrum0-3}.txt\n",
        cidLog.parent_path().string().c_str(), stem.c_str());
    if (!options_.offline) return;
    // The simulated printer's capture of its last operation, the colour ID's.
    const auto captures = CaptureFilesInOrder(".");
    if (captures.empty()) return;
    const std::string note = CaptureNumberNote(captures.back());
    Say("what the printer received for it: %s%s%s%s\n",
        std::filesystem::absolute(captures.back()).lexically_normal().string().c_str(), note.empty() ? "" : "\n  (",
        note.c_str(), note.empty() ? "" : ")");
}

void Run::Watch()
{
    std::unique_lock lock(watchMutex_);
    unsigned seen = progress_;
    while (!stopWatching_) {
        if (watchChanged_.wait_for(lock, OfflineInstrumentWait) == std::cv_status::timeout && !stopWatching_ &&
            progress_ == seen && scanning_) {
            lock.unlock();
            window_->Dispatcher()->BeginInvoke([this] {
                doing_ = "the scan";
                Fail("the simulated instrument gave nothing for 30 s");
            });
            lock.lock();
        }
        seen = progress_;
    }
}

void Run::Dispose()
{
    if (watchdog_.joinable()) {
        {
            std::lock_guard lock(watchMutex_);
            stopWatching_ = true;
        }
        watchChanged_.notify_all();
        watchdog_.join();
    }
    // The instrument first, so that no event of it arrives while the rest goes.
    if (eyeOne_) eyeOne_->Dispose();
    for (auto& check : checks_) {
        if (check) check->Dispose();
    }
    if (manager_) manager_->Dispose();
    if (monitor_) monitor_->Dispose();
    if (usb_) usb_->Dispose();
}

} // namespace

int RunCalibration(const RunOptions& options)
{
    Run run(options);
    return run.Execute();
}

} // namespace Calibrate
