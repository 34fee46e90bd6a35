// The host side of a calibration run. It links only the two shared
// libraries: the printer list, the printer monitor and the instrument come
// from the common one, the calibration manager and the strip check from the
// calibration one. Everything runs on the user-interface thread of an
// application with a main window, as in the host application; the
// instrument's events arrive on the instrument's threads and are handed to
// that thread before anything looks at them.
#include "CalibrationRun.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "CaptureFiles.h"
#include "ChartPages.h"
#include "InterruptWatch.h"
#include "Measurements.h"
#include "ModelReport/ModelReport.h"
#include "Preflight.h"
#include "Progress.h"
#include "RecordCheck.h"
#include "RunLogs.h"
#include "RunReport.h"
#include "System/Exception.h"
#include "System/Windows/Application.h"
#include "Tarvo7DRIMCLI/Tarvo7CheckScanDataCLI.h"
#include "Tarvo7DRIMCLI/Tarvo7DRIMManagerCLI.h"
#include "YenoCommonCLI/EyeOneProManagerCLI.h"
#include "YenoCommonCLI/USBManagerCLI.h"
#include "YenoCommonCLI/USBMonitorCLI.h"
#include "YenoCommonNative/DateTime.h"
#include "YenoCommonNative/Exception.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoPlatform/KeyState.h"
#include "YenoPlatform/NativePath.h"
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

// How long an offline run waits for the simulated instrument before it
// gives up; a person at a real instrument takes as long as they need.
constexpr auto OfflineInstrumentWait = std::chrono::seconds(30);
// A log of this run may look this much older than the start of the writing:
// file times can be kept more coarsely than the clock runs.
constexpr auto LogTimeSlack = std::chrono::seconds(2);
// The exit status of a run stopped by a signal, as a shell gives it: 128
// and the signal's number (130 for Ctrl-C).
constexpr int SignalStatusBase = 128;
// The exit status of a run that wrote the colour ID while a file of its
// records, or its report, did not come out whole.
constexpr int RecordsIncompleteStatus = 3;
// The lines of the run's log files whose values the run does not hold.
constexpr std::pair<const char*, std::size_t> LogLines[] = {
    {"cidFromHID", 216}, {"cid", 217}, {"HeadCorrection", 144}, {"FID", 2}};

// What the run says while it prints and what it has printed, per sheet.
constexpr const char* PrintingSheet[] = {"printing chart sheet 1", "printing chart sheet 2"};
constexpr const char* PrintedSheet[] = {"chart sheet 1", "chart sheet 2"};

std::string Joined(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

// What stops a run, with what it was doing.
struct RunFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A Ctrl-C seen between two steps, after the one named.
struct RunInterrupted
{
    const char* after;
};

class Run
{
public:
    explicit Run(const RunOptions& options) : options_(options) {}
    int Execute();

private:
    // Where the strip under the instrument stands, from the events of its
    // two passes.
    enum class Pass
    {
        Idle,
        First,
        FirstEnded,
        Second,
        Taken,
        Refused
    };

    // Runs one piece of the run on the user-interface thread; a failure
    // ends the run with its message.
    void Step(const char* doing, const std::function<void()>& work);
    void Fail(const std::string& message);
    void Post(std::function<void()> work);
    bool CheckBeforePrinting();
    void CreateHost();
    void SubscribeToEvents();
    int ExitStatus() const;
    int EndReport(int status) const;

    void OnLoaded();
    void SelectPrinter();
    void PrintNozzleCheck();
    void PrintChart(int chart);
    void CalibrateInstrument();
    void StartScan();

    void OnLedOn(bool isRight);
    void OnLedOff();
    void OnStrip(const FloatTable& lab, const FloatTable& spectrum);
    void StartPage();
    void PromptStrip();
    void NextStrip();
    void Press();

    void CheckInterrupt(const char* after) const;
    std::string InterruptedBy() const;
    void OnInterrupt(const char* after = nullptr);
    void KeepPage(int page, const Tarvo7DRIMManagerCLI::Page& strips);
    void KeepMeasurements();
    std::string KeepTakenStrips();
    std::string SavedMeasurementsText() const;
    std::string StripsHeld(int page) const;

    void Finish();
    void ReportWrittenColourId(std::filesystem::file_time_type started);
    void EndInterruptedWriting(const std::filesystem::path& cidLog);
    void RefuseColourId(const std::exception& failure);
    std::string RefusalExplanation(const YenoCommonNative::Exception& refusal) const;
    std::filesystem::path FindCidLog(std::filesystem::file_time_type started) const;
    std::size_t Report(const std::filesystem::path& cidLog) const;
    std::size_t ReportFiles(const std::filesystem::path& cidLog,
                            const std::vector<RecordFile>& logs) const;
    std::vector<RecordFile> CheckLogs(const std::filesystem::path& cidLog) const;
    std::vector<RecordFile> CheckKeptMeasurements() const;

    void Watch();
    void Dispose();

    const RunOptions& options_;
    Ref<System::Windows::Application> application_;
    Ref<System::Windows::Window> window_;
    Ref<YenoCommonCLI::USBManagerCLI> usb_;
    Ref<YenoCommonCLI::USBMonitorCLI> monitor_;
    Ref<EyeOneProManagerCLI> eyeOne_;
    Ref<Tarvo7DRIMManagerCLI> manager_;
    std::array<Ref<Tarvo7CheckScanDataCLI>, PageCount> checks_;
    Tarvo7DRIMManagerCLI::Page page_;
    int pageIndex_ = 0;
    int strip_ = 0;
    Pass pass_ = Pass::Idle;
    // Read by the offline watchdog.
    std::atomic<bool> scanning_{false};
    enum class State
    {
        Running,
        Calibrated,
        // Calibrated, but a file of the run's records is missing or cut.
        RecordsIncomplete,
        Failed,
        Interrupted
    } state_ = State::Running;
    const char* doing_ = "starting";

    // The run's UTC time, which names the measurements it keeps.
    std::string time_;
    // The strips of the pages handed over, and the files that keep them.
    Measurements measured_;
    std::vector<std::string> saved_;
    // What went to the printer so far.
    std::vector<std::string> printed_;
    // The simulated printer's capture files of the run, by operation.
    RunCaptures captures_;
    std::unique_ptr<InterruptWatch> interrupt_;
    // The signal that stopped the run, kept when the watch goes.
    int interruptSignal_ = 0;

    // The offline watchdog: instrument events count as progress.
    std::thread watchdog_;
    std::mutex watchMutex_;
    std::condition_variable watchChanged_;
    unsigned progress_ = 0;
    bool stopWatching_ = false;
};

void Run::Step(const char* doing, const std::function<void()>& work)
{
    if (state_ != State::Running)
        return;
    doing_ = doing;
    try {
        work();
    } catch (const RunInterrupted& interrupted) {
        OnInterrupt(interrupted.after);
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("a failure without a message");
    }
}

void Run::Fail(const std::string& message)
{
    if (state_ != State::Running)
        return;
    EndLine();
    std::fprintf(stderr, "yeno-calibrate: %s failed: %s\n", doing_, message.c_str());
    std::fprintf(stderr, "%s", KeepTakenStrips().c_str());
    state_ = State::Failed;
    application_->Shutdown();
}

// Where the run stands when Ctrl-C, SIGTERM or SIGHUP stops it: the strips
// taken are kept first (after a hangup the terminal may take nothing more),
// then the line under way ends, and the message says what the printer got.
void Run::OnInterrupt(const char* after)
{
    if (state_ != State::Running)
        return;
    std::string step = after ? std::string("after ") + after : std::string("during ") + doing_;
    if (scanning_)
        step = "during the scan (page " + std::to_string(pageIndex_) + ", strip " +
               std::to_string(strip_ + 1) + ")";
    const std::string kept = KeepTakenStrips();
    EndLine();
    std::fprintf(
        stderr,
        "yeno-calibrate: interrupted%s %s; nothing was written to the printer's flash%s%s.\n%s",
        InterruptedBy().c_str(), step.c_str(),
        printed_.empty() ? " and nothing was printed" : "; printed: ",
        Joined(printed_, ", ").c_str(),
        kept.empty() ? SavedMeasurementsText().c_str() : kept.c_str());
    state_ = State::Interrupted;
    application_->Shutdown();
}

void Run::CheckInterrupt(const char* after) const
{
    if (interrupt_ && interrupt_->Interrupted())
        throw RunInterrupted{after};
}

// Ctrl-C goes without saying; another signal is named.
std::string Run::InterruptedBy() const
{
    const int signal = interrupt_ ? interrupt_->Signal() : interruptSignal_;
    return signal == 0 || signal == SIGINT ? std::string()
                                           : std::string(" by ") + SignalName(signal);
}

bool Run::CheckBeforePrinting()
{
    const auto problems = Calibrate::CheckBeforePrinting(options_);
    if (!problems.empty()) {
        std::fprintf(stderr, "yeno-calibrate: the run can not start; nothing was printed:\n");
        for (const auto& problem : problems)
            std::fprintf(stderr, "  %s\n", problem.c_str());
        return false;
    }
    Say("checked before printing: settings.ini, the regulation file, the print files, %s,\n"
        "  the working folder and log/\n",
        options_.offline           ? "the simulated instrument's settings"
        : options_.instrument == 0 ? "resource/Pro2SDK/i1Pro.so"
                                   : "resource/Pro3SDK/i1Pro3.so");
    return true;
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
    time_ = YenoPlatform::NativePath(
        YenoCommonNative::DateTime(YenoCommonNative::DateTime::DateTimeKind::Utc).ToString());
    try {
        if (!CheckBeforePrinting())
            return EndReport(1);
        captures_.Start(".");
        CreateHost();
        SubscribeToEvents();
        if (options_.offline)
            watchdog_ = std::thread([this] { Watch(); });
        // The monitor selects the printer when the window has loaded.
        doing_ = "selecting the printer";
        application_->Run(window_);
    } catch (const std::exception& e) {
        EndLine();
        std::fprintf(stderr, "yeno-calibrate: %s failed: %s\n", doing_, e.what());
        state_ = State::Failed;
    }
    Dispose();
    // A signal after the writing, while the report was said: the run had
    // nothing left to stop, but it ends as the signal asks.
    if (interruptSignal_ != 0 &&
        (state_ == State::Calibrated || state_ == State::RecordsIncomplete)) {
        std::fprintf(stderr,
                     "yeno-calibrate: interrupted%s after the run's report; the colour ID and the "
                     "head correction were written to the printer and verified.\n",
                     InterruptedBy().c_str());
        state_ = State::Interrupted;
    }
    return EndReport(ExitStatus());
}

// A report that did not reach standard output is a record of the run that
// is lost: said on standard error, and a calibrated run ends with the
// status of incomplete records.
int Run::EndReport(int status) const
{
    const std::string lost = StandardOutputFailure();
    if (lost.empty())
        return status;
    std::fprintf(stderr, "yeno-calibrate: standard output did not take the run's report (%s)%s\n",
                 lost.c_str(),
                 status == 0 ? "; the run calibrated the printer: the colour ID and the head "
                               "correction were written and verified"
                             : "");
    return status == 0 ? RecordsIncompleteStatus : status;
}

// The application with its main window, as the host application has them,
// and the shared libraries' printer list, printer monitor and instrument.
void Run::CreateHost()
{
    application_ = gcnew<System::Windows::Application>();
    window_ = gcnew<System::Windows::Window>();
    // A Ctrl-C is looked at on the user-interface thread, between two
    // pieces of the run.
    interrupt_ = std::make_unique<InterruptWatch>(
        [this] { window_->Dispatcher()->BeginInvoke([this] { OnInterrupt(); }); });
    // The printer monitor needs the main window before the loop runs.
    application_->MainWindow = window_;
    auto names = gcnew<System::Collections::Generic::List<String>>();
    for (const auto& name : options_.printers)
        names->Add(String::FromUtf8(name));
    usb_ = gcnew<YenoCommonCLI::USBManagerCLI>(names);
    monitor_ = gcnew<YenoCommonCLI::USBMonitorCLI>(usb_);
    eyeOne_ = gcnew<EyeOneProManagerCLI>(!options_.offline);
}

// The instrument's events arrive on its own threads and are handed to the
// user-interface thread.
void Run::SubscribeToEvents()
{
    eyeOne_->LedOn += gcnew<EyeOneProManagerCLI::LedOnDelegate>([this](bool isRight) {
        Post([this, isRight] { Step("the scan", [&] { OnLedOn(isRight); }); });
    });
    eyeOne_->LedOff += gcnew<EyeOneProManagerCLI::LedOffDelegate>(
        [this] { Post([this] { Step("the scan", [&] { OnLedOff(); }); }); });
    eyeOne_->ScanData += gcnew<EyeOneProManagerCLI::ScanDataDelegate>([this](auto, FloatTable lab,
                                                                             FloatTable spectrum) {
        Post([this, lab, spectrum] { Step("the strip check", [&] { OnStrip(lab, spectrum); }); });
    });
    // After the monitor's own handler, which selects the printer.
    window_->Loaded += gcnew<System::Windows::RoutedEventHandler>(
        [this](auto, auto) { Step("selecting the printer", [&] { OnLoaded(); }); });
}

int Run::ExitStatus() const
{
    switch (state_) {
    case State::Calibrated:
        return 0;
    case State::RecordsIncomplete:
        return RecordsIncompleteStatus;
    case State::Interrupted:
        return SignalStatusBase + (interruptSignal_ != 0 ? interruptSignal_ : SIGINT);
    default:
        return 1;
    }
}

// The printer is selected: everything up to the scan.
void Run::OnLoaded()
{
    SelectPrinter();
    PrintNozzleCheck();
    for (int chart = 0; chart < 2; ++chart)
        PrintChart(chart);
    CalibrateInstrument();
    StartScan();
}

void Run::SelectPrinter()
{
    const String& name = monitor_->USBDeviceName();
    if (String::IsNullOrEmpty(name)) {
        throw RunFailure("no printer whose product name contains \"" +
                         Joined(options_.printers, "\" or \"") + "\" is connected");
    }
    Say("printer: %s\n", name.ToUtf8().c_str());
    manager_ = gcnew<Tarvo7DRIMManagerCLI>(usb_, eyeOne_);
    CheckInterrupt("selecting the printer");
}

void Run::PrintNozzleCheck()
{
    doing_ = "the nozzle check";
    Say("nozzle check: printing... ");
    manager_->PrintNozzleCheckPattern();
    captures_.Record("the nozzle check");
    Say("printed\n");
    printed_.push_back("the nozzle check");
    CheckInterrupt("the nozzle check");
}

void Run::PrintChart(int chart)
{
    doing_ = PrintingSheet[chart];
    Say("chart sheet %d: printing... ", chart + 1);
    manager_->PrintCalibrationChart(chart);
    captures_.Record(PrintedSheet[chart]);
    Say("printed\n");
    printed_.push_back(PrintedSheet[chart]);
    CheckInterrupt(PrintingSheet[chart]);
}

void Run::CalibrateInstrument()
{
    doing_ = "calibrating the instrument";
    Say(options_.offline ? "instrument: calibrating... "
                         : "instrument: calibrating (the instrument on its calibration tile)... ");
    eyeOne_->EyeOneCalibrate(options_.instrument);
    if (!eyeOne_->IsConnected())
        throw RunFailure("no instrument is connected");
    if (!eyeOne_->IsCalibrated())
        throw RunFailure("the instrument did not calibrate");
    Say("calibrated\n");
    CheckInterrupt("calibrating the instrument");
}

void Run::StartScan()
{
    for (int page = 0; page < PageCount; ++page)
        checks_[static_cast<std::size_t>(page)] = gcnew<Tarvo7CheckScanDataCLI>(page);
    scanning_ = true;
    StartPage();
}

void Run::StartPage()
{
    const int strips = StripsOfPage[pageIndex_];
    page_ = gcnew<System::Array<Ref<Tarvo7DRIMManagerCLI::I1ProScanData>>>(strips);
    strip_ = 0;
    Say("page %d (sheet %d, %d strips of %d patches)%s\n", pageIndex_,
        pageIndex_ / PagesPerSheet + 1, strips, PatchesPerStrip,
        options_.offline
            ? ""
            : ": each strip takes a press of the instrument's button, then two passes");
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
    if (options_.offline)
        YenoPlatform::TapKey(VK_DOWN);
}

void Run::OnLedOn(bool isRight)
{
    if (!scanning_)
        return;
    if (isRight) {
        // The instrument waits for the first pass; a strip that was under
        // way ended without a measurement.
        if (pass_ != Pass::Idle)
            Say("not taken; again: ");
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
    if (!scanning_)
        return;
    const int rows = lab ? lab->GetLength(0) : 0;
    if (rows != PatchesPerStrip || !spectrum || spectrum->GetLength(0) != rows) {
        Say("refused: %d patches, not %d; scan it again\n", rows, PatchesPerStrip);
        pass_ = Pass::Refused;
        return;
    }
    if (!checks_[static_cast<std::size_t>(pageIndex_)]->IsScanDataValid(strip_, lab)) {
        Say("refused by the strip check (a patch more than 20 from its target: another strip, "
            "or a bad measurement); scan it again\n");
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
    if (!scanning_)
        return;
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
    KeepPage(pageIndex_, page_);
    const auto page = page_;
    page_ = nullptr;
    manager_->SetScanData(page);
    if (++pageIndex_ < PageCount) {
        StartPage();
        return;
    }
    scanning_ = false;
    KeepMeasurements();
    Finish();
}

void Run::KeepPage(int page, const Tarvo7DRIMManagerCLI::Page& strips)
{
    auto& lab = measured_.lab[static_cast<std::size_t>(page)];
    auto& spectrum = measured_.spectrum[static_cast<std::size_t>(page)];
    for (const auto& strip : *strips) {
        if (!strip)
            continue;
        for (int r = 0; r < strip->lab->GetLength(0); ++r) {
            lab.push_back({(*strip->lab)(r, 0), (*strip->lab)(r, 1), (*strip->lab)(r, 2)});
            Measurements::Spectrum values{};
            for (std::size_t k = 0; k < values.size(); ++k)
                values[k] = (*strip->spectrum)(r, static_cast<int>(k));
            spectrum.push_back(values);
        }
    }
}

// The whole chart goes to files before anything can refuse it, so that a
// refused or failed writing does not cost the person the scan.
void Run::KeepMeasurements()
{
    doing_ = "keeping the measurements";
    try {
        saved_ = SaveMeasurements(measured_, time_, options_.serial);
    } catch (const std::exception& e) {
        // The run stops here rather than write a colour ID of which nothing
        // would be left but the printer's flash: the logs go to the same
        // disk and their writing skips what it can not write. The printer
        // keeps the colour ID it has.
        throw RunFailure(std::string(e.what()) +
                         "\n  the run stops before the colour ID's writing: nothing was written to "
                         "the printer's flash;\n  printed: " +
                         Joined(printed_, ", ") +
                         ".\n  No file of the measurements is left (those begun were removed): "
                         "make room in the working\n  folder and calibrate again.");
    }
    const std::string stem = saved_.front().substr(0, saved_.front().rfind("_Lab0.txt"));
    Say("measurements: kept in the working folder, %s_Lab0.txt to %s_Spectrum3.txt\n", stem.c_str(),
        stem.c_str());
}

// A run that stops while the chart is scanned keeps the strips taken so far;
// what to say of them.
std::string Run::KeepTakenStrips()
{
    if (!scanning_)
        return {};
    if (page_)
        KeepPage(pageIndex_, page_);
    page_ = nullptr;
    scanning_ = false;
    if (measured_.Empty())
        return {};
    try {
        saved_ = SaveMeasurements(measured_, time_, options_.serial);
    } catch (const std::exception& e) {
        return std::string("  the strips taken could not be kept: ") + e.what() + "\n";
    }
    return SavedMeasurementsText();
}

// Which strips of `page` the run holds: "all 12 strips", "strips 1 to 3 of 7".
std::string Run::StripsHeld(int page) const
{
    const int strips = measured_.Strips(page);
    const std::string all = std::to_string(StripsOfPage[page]);
    if (strips == StripsOfPage[page])
        return "all " + all + " strips";
    if (strips == 0)
        return "none of its " + all + " strips; empty";
    if (strips == 1)
        return "strip 1 of " + all;
    return "strips 1 to " + std::to_string(strips) + " of " + all;
}

// The files of the measurements, one a line; of a chart not scanned whole,
// each with the page and the strips it holds.
std::string Run::SavedMeasurementsText() const
{
    if (saved_.empty())
        return {};
    bool whole = true;
    for (int page = 0; page < PageCount; ++page)
        whole = whole && measured_.Strips(page) == StripsOfPage[page];
    std::string text = "  the measurements are kept in:\n";
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        text += "    " + AbsolutePath(saved_[i]);
        // Each page has its L*a*b* file, then its spectrum file.
        const int page = static_cast<int>(i / 2);
        if (!whole && page < PageCount)
            text += "  (page " + std::to_string(page) + ": " + StripsHeld(page) + ")";
        text += "\n";
    }
    return text;
}

void Run::Finish()
{
    doing_ = "writing the colour ID";
    CheckInterrupt("keeping the measurements");
    Say("colour ID: computing and writing (serial number %s)... ", options_.serial.c_str());
    const auto started = std::filesystem::file_time_type::clock::now();
    try {
        manager_->WriteColorID(String::FromUtf8(options_.serial));
    } catch (const std::exception& e) {
        captures_.Record("the failed writing of the colour ID and head correction");
        RefuseColourId(e);
        if (options_.offline)
            PrintCaptures(captures_);
        return;
    }
    captures_.Record("the colour ID and head correction");
    Say("written and verified\n");
    ReportWrittenColourId(started);
}

void Run::ReportWrittenColourId(std::filesystem::file_time_type started)
{
    doing_ = "reading the run's logs";
    const auto cidLog = FindCidLog(started);
    if (interrupt_ && interrupt_->Interrupted()) {
        EndInterruptedWriting(cidLog);
        return;
    }
    state_ = Report(cidLog) == 0 ? State::Calibrated : State::RecordsIncomplete;
    application_->Shutdown();
}

// The run's logs are the newest of this serial number and the files beside
// it, found by the first kind that is there: the colour ID's own log may be
// the one that log/ did not take. Empty when none of them is there.
std::filesystem::path Run::FindCidLog(std::filesystem::file_time_type started) const
{
    for (const char* kind : RunLogKinds) {
        const std::string suffix = "_" + options_.serial + "_" + kind + ".txt";
        const auto found = NewestFileEndingIn("log", suffix, started - LogTimeSlack);
        if (!found.empty()) {
            const std::string name = found.filename().string();
            return std::filesystem::absolute(found).parent_path() /
                   (name.substr(0, name.size() - std::string(kind).size() - 4) + "cid.txt");
        }
    }
    return {};
}

// A signal while the colour ID was written waited for the writing, so that
// the printer's flash is whole.
void Run::EndInterruptedWriting(const std::filesystem::path& cidLog)
{
    std::fprintf(
        stderr,
        "yeno-calibrate: interrupted%s during writing the colour ID; the writing was let finish: "
        "the colour ID and the head correction were written to the printer and verified.\n",
        InterruptedBy().c_str());
    ReportFiles(cidLog, CheckLogs(cidLog));
    state_ = State::Interrupted;
    application_->Shutdown();
}

// The writing's native exception names the function, line and code that
// refused, and they tell the side: the model refuses before anything goes to
// the printer's flash, the printer's side of the writing may have written
// part of it.
void Run::RefuseColourId(const std::exception& failure)
{
    EndLine();
    std::string message = failure.what();
    std::string details = "  (where it was refused can not be told)\n";
    if (const auto* refusal = dynamic_cast<const YenoCommonNative::Exception*>(&failure)) {
        // Native texts are in the system code page.
        message = String::FromWide(YenoCommonNative::NativeString::SJISToWSTRING(message)).ToUtf8();
        details = RefusalExplanation(*refusal);
    }
    std::fprintf(stderr, "yeno-calibrate: %s failed: %s\n%s%s", doing_, message.c_str(),
                 details.c_str(), SavedMeasurementsText().c_str());
    state_ = State::Failed;
    application_->Shutdown();
}

std::string Run::RefusalExplanation(const YenoCommonNative::Exception& refusal) const
{
    if (ModelReport::IsModelRefusal(refusal)) {
        return ModelReport::RefusalDetails(refusal) +
               "  nothing was written to the printer's flash.\n";
    }
    // Offline the printer is its capture file in the working folder: what
    // could not be written there is a local file, not a printer's refusal.
    if (options_.offline && refusal.Function() == "YenoCommunication::Printer::SendData") {
        return "  meaning: offline the printer is a local file: the simulated printer's capture "
               "file in the\n"
               "  working folder could not be written, for the system's reason above; no "
               "printer was changed.\n";
    }
    return "  meaning: the model computes a colour ID from these measurements, so the printer's "
           "side of the\n"
           "  writing refused it: the printer may hold its own colour ID or a partly written "
           "one; calibrate\n"
           "  again before printing.\n";
}

// The colour ID as written, then every file of the run; the number of the
// run's files that are not there whole.
std::size_t Run::Report(const std::filesystem::path& cidLog) const
{
    const auto logs = CheckLogs(cidLog);
    const auto cid = std::find_if(logs.begin(), logs.end(), [&](const RecordFile& log) {
        return !cidLog.empty() && log.path == RunLogFile(cidLog, "cid");
    });
    if (cid != logs.end() && cid->problem.empty()) {
        PrintColourId(ReadCidLog(cidLog));
    } else {
        Say("colour ID: written to the printer and verified; its values can not be shown: its log "
            "file is not there whole (below)\n");
    }
    return ReportFiles(cidLog, logs);
}

// The head correction as written, then every file of the run, each looked
// at: what is missing or cut short is named, on standard output and again
// on standard error. The number of such files.
std::size_t Run::ReportFiles(const std::filesystem::path& cidLog,
                             const std::vector<RecordFile>& logs) const
{
    if (!cidLog.empty())
        PrintHeadCorrection(cidLog);
    const auto kept = CheckKeptMeasurements();
    PrintLogFiles(logs);
    PrintKeptMeasurements(kept);
    if (options_.offline)
        PrintCaptures(captures_);
    std::string incomplete;
    std::size_t count = 0;
    for (const auto* records : {&logs, &kept}) {
        for (const auto& record : *records) {
            if (record.problem.empty())
                continue;
            ++count;
            incomplete += "  " + AbsolutePath(record.path) + ": " + record.problem + "\n";
        }
    }
    if (count != 0) {
        std::fprintf(stderr,
                     "yeno-calibrate: the colour ID and the head correction were written to the "
                     "printer and verified,\n  but the run's records are incomplete:\n%s",
                     incomplete.c_str());
    }
    return count;
}

// Every log file that the writing was asked to make.
std::vector<RecordFile> Run::CheckLogs(const std::filesystem::path& cidLog) const
{
    if (cidLog.empty()) {
        const auto pattern = std::filesystem::absolute("log") / ("*_" + options_.serial + "_*.txt");
        return {
            {pattern, "none of the 12 log files is there (" + WhyNotTaken("log", 1, "log/") + ")"}};
    }
    const auto texts = MeasurementTexts(measured_);
    std::vector<RecordFile> logs;
    for (const char* kind : RunLogKinds) {
        const auto file = RunLogFile(cidLog, kind);
        const auto lines =
            std::find_if(std::begin(LogLines), std::end(LogLines),
                         [&](const auto& log) { return kind == std::string(log.first); });
        if (lines != std::end(LogLines)) {
            logs.push_back(CheckLogFile(file, lines->second, "log/"));
            continue;
        }
        const auto text = std::find_if(texts.begin(), texts.end(),
                                       [&](const auto& page) { return page.first == kind; });
        logs.push_back(CheckTextFile(file, text->second, "log/"));
    }
    return logs;
}

// The measurements kept before the writing, as the run wrote them.
std::vector<RecordFile> Run::CheckKeptMeasurements() const
{
    const auto texts = MeasurementTexts(measured_);
    std::vector<RecordFile> kept;
    for (std::size_t i = 0; i < saved_.size() && i < texts.size(); ++i)
        kept.push_back(CheckTextFile(saved_[i], texts[i].second, "the working folder"));
    return kept;
}

void Run::Watch()
{
    std::unique_lock lock(watchMutex_);
    unsigned seen = progress_;
    while (!stopWatching_) {
        if (watchChanged_.wait_for(lock, OfflineInstrumentWait) == std::cv_status::timeout &&
            !stopWatching_ && progress_ == seen && scanning_) {
            lock.unlock();
            window_->Dispatcher()->BeginInvoke([this] {
                doing_ = "the scan";
                Fail("the simulated instrument gave nothing for " +
                     std::to_string(OfflineInstrumentWait.count()) + " s");
            });
            lock.lock();
        }
        seen = progress_;
    }
}

void Run::Dispose()
{
    // No Ctrl-C reaches the window once it goes.
    if (interrupt_)
        interruptSignal_ = interrupt_->Signal();
    interrupt_.reset();
    if (watchdog_.joinable()) {
        {
            std::lock_guard lock(watchMutex_);
            stopWatching_ = true;
        }
        watchChanged_.notify_all();
        watchdog_.join();
    }
    // The instrument first, so that no event of it arrives while the rest goes.
    if (eyeOne_)
        eyeOne_->Dispose();
    for (auto& check : checks_) {
        if (check)
            check->Dispose();
    }
    if (manager_)
        manager_->Dispose();
    if (monitor_)
        monitor_->Dispose();
    if (usb_)
        usb_->Dispose();
}

} // namespace

int RunCalibration(const RunOptions& options)
{
    Run run(options);
    return run.Execute();
}

} // namespace Calibrate
