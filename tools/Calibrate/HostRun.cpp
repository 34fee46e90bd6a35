#include "HostRun.h"

#include <chrono>
#include <csignal>

#include "Preflight.h"
#include "ReportText.h"
#include "RunReport.h"
#include "YenoCommonNative/DateTime.h"
#include "YenoPlatform/NativePath.h"

namespace Calibrate {
namespace {

using System::gcnew;
using System::String;
using YenoCommonCLI::EyeOneProManagerCLI;

// How long an offline run waits for the simulated instrument before it
// gives up; a person at a real instrument takes as long as they need.
constexpr auto OfflineInstrumentWait = std::chrono::seconds(30);
// The exit status of a run stopped by a signal, as a shell gives it: 128
// and the signal's number (130 for Ctrl-C).
constexpr int SignalStatusBase = 128;
// The exit status of a run that wrote the colour ID while a file of its
// records, or its report, did not come out whole.
constexpr int RecordsIncompleteStatus = 3;

constexpr InstrumentWords SimulatedInstrument{
    "instrument: calibrating... ", "", "", "first pass, ", "second pass, ", true};
constexpr InstrumentWords PersonAtInstrument{
    "instrument: calibrating (the instrument on its calibration tile)... ",
    ": each strip takes a press of the instrument's button, then two passes",
    "waiting for the button... ",
    "waiting for the first pass... ",
    "waiting for the second pass... ",
    false};

std::string RunTime()
{
    return YenoPlatform::NativePath(
        YenoCommonNative::DateTime(YenoCommonNative::DateTime::DateTimeKind::Utc).ToString());
}

} // namespace

HostRun::HostRun(const RunOptions& options, ReportSink& report)
    : options_(options), report_(report),
      words_(options.offline ? SimulatedInstrument : PersonAtInstrument),
      // The run's UTC time names the measurements it keeps.
      kept_(RunTime(), options.serial)
{
}

int HostRun::Run()
{
    try {
        if (!CheckBeforePrinting()) return EndReport(1);
        captures_.Start(".");
        CreateHost();
        SubscribeToEvents();
        WatchTheInstrument();
        SelectPrinterWhenLoaded();
    } catch (const std::exception& e) {
        FailToRun(e);
    }
    Dispose();
    EndSignalledAfterReport();
    return EndReport(ExitStatus());
}

void HostRun::Step(const char* doing, const std::function<void()>& work)
{
    if (state_ != State::Running) return;
    doing_ = doing;
    try {
        work();
    } catch (const Interrupted& interrupted) {
        OnInterrupt(interrupted.after);
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("a failure without a message");
    }
}

void HostRun::Fail(const std::string& message)
{
    if (state_ != State::Running) return;
    report_.EndLine();
    report_.Complain("yeno-calibrate: %s failed: %s\n", doing_, message.c_str());
    report_.Complain("%s", KeepTakenStrips().c_str());
    // Offline the printer is its capture files: one that the failed step
    // began (cut short by a full disk, say) is named with the others.
    if (options_.offline) {
        captures_.Record(std::string("what ") + doing_ + " sent before it failed");
        if (!captures_.Captures().empty()) PrintCaptures(report_, captures_);
    }
    state_ = State::Failed;
    application_->Shutdown();
}

// A failure outside the steps: the host could not be made or its loop ended
// with an exception.
void HostRun::FailToRun(const std::exception& failure)
{
    report_.EndLine();
    report_.Complain("yeno-calibrate: %s failed: %s\n", doing_, failure.what());
    state_ = State::Failed;
}

// Where the run stands when Ctrl-C, SIGTERM or SIGHUP stops it: the strips
// taken are kept first (after a hangup the terminal may take nothing more),
// then the line under way ends, and the message says what the printer got.
void HostRun::OnInterrupt(const char* after)
{
    if (state_ != State::Running) return;
    std::string step = after ? std::string("after ") + after : std::string("during ") + doing_;
    if (scan_.Scanning())
        step = "during the scan (page " + std::to_string(scan_.Page()) + ", strip " +
               std::to_string(scan_.Strip() + 1) + ")";
    const std::string kept = KeepTakenStrips();
    report_.EndLine();
    report_.Complain(
        "yeno-calibrate: interrupted%s %s; nothing was written to the printer's flash%s%s.\n%s",
        InterruptedBy().c_str(), step.c_str(),
        printed_.empty() ? " and nothing was printed" : "; printed: ",
        Joined(printed_, ", ").c_str(), kept.empty() ? kept_.FilesText().c_str() : kept.c_str());
    state_ = State::Interrupted;
    application_->Shutdown();
}

void HostRun::CheckInterrupt(const char* after) const
{
    if (interrupt_ && interrupt_->Interrupted()) throw Interrupted{after};
}

// Ctrl-C goes without saying; another signal is named.
std::string HostRun::InterruptedBy() const
{
    const int signal = interrupt_ ? interrupt_->Signal() : interruptSignal_;
    return signal == 0 || signal == SIGINT ? std::string()
                                           : std::string(" by ") + SignalName(signal);
}

bool HostRun::CheckBeforePrinting()
{
    const auto problems = Calibrate::CheckBeforePrinting(options_);
    if (!problems.empty()) {
        report_.Complain("yeno-calibrate: the run can not start; nothing was printed:\n");
        for (const auto& problem : problems) report_.Complain("  %s\n", problem.c_str());
        return false;
    }
    report_.Say("checked before printing: settings.ini, the regulation file, the print files, %s,\n"
                "  the working folder and log/\n",
                options_.offline           ? "the simulated instrument's settings"
                : options_.instrument == 0 ? "resource/Pro2SDK/i1Pro.so"
                                           : "resource/Pro3SDK/i1Pro3.so");
    return true;
}

// The application with its main window, as the host application has them,
// and the shared libraries' printer list, printer monitor and instrument.
void HostRun::CreateHost()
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
    for (const auto& name : options_.printers) names->Add(String::FromUtf8(name));
    usb_ = gcnew<YenoCommonCLI::USBManagerCLI>(names);
    monitor_ = gcnew<YenoCommonCLI::USBMonitorCLI>(usb_);
    eyeOne_ = gcnew<EyeOneProManagerCLI>(!options_.offline);
}

// The instrument's events arrive on its own threads and are handed to the
// user-interface thread.
void HostRun::SubscribeToEvents()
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

// Offline a simulated instrument that goes silent during the scan fails the
// run instead of holding it.
void HostRun::WatchTheInstrument()
{
    if (!options_.offline) return;
    watchdog_ = std::make_unique<InstrumentWatchdog>(
        OfflineInstrumentWait, [this] { return scan_.Scanning(); },
        [this] {
            window_->Dispatcher()->BeginInvoke([this] {
                doing_ = "the scan";
                Fail("the simulated instrument gave nothing for " +
                     std::to_string(OfflineInstrumentWait.count()) + " s");
            });
        });
}

void HostRun::Post(std::function<void()> work)
{
    if (watchdog_) watchdog_->Progress();
    window_->Dispatcher()->BeginInvoke(std::move(work));
}

// The monitor selects the printer when the window has loaded; the rest of
// the run follows from there, on the window's loop.
void HostRun::SelectPrinterWhenLoaded()
{
    doing_ = "selecting the printer";
    application_->Run(window_);
}

// A signal after the writing, while the report was said: the run had
// nothing left to stop, but it ends as the signal asks.
void HostRun::EndSignalledAfterReport()
{
    if (interruptSignal_ != 0 &&
        (state_ == State::Calibrated || state_ == State::RecordsIncomplete)) {
        report_.Complain("yeno-calibrate: interrupted%s after the run's report; the colour ID and "
                         "the head correction were written to the printer and verified.\n",
                         InterruptedBy().c_str());
        state_ = State::Interrupted;
    }
}

int HostRun::ExitStatus() const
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

// A report that did not reach its reader is a record of the run that is
// lost: said as a problem, and a calibrated run ends with the status of
// incomplete records.
int HostRun::EndReport(int status)
{
    const std::string lost = report_.ProgressLost();
    if (lost.empty()) return status;
    report_.Complain("yeno-calibrate: standard output did not take the run's report (%s)%s\n",
                     lost.c_str(),
                     status == 0 ? "; the run calibrated the printer: the colour ID and the head "
                                   "correction were written and verified"
                                 : "");
    return status == 0 ? RecordsIncompleteStatus : status;
}

void HostRun::Dispose()
{
    // No Ctrl-C reaches the window once it goes.
    if (interrupt_) interruptSignal_ = interrupt_->Signal();
    interrupt_.reset();
    // The instrument first, so that no event of it arrives while the rest
    // goes; its watchdog then, which its events reach.
    if (eyeOne_) eyeOne_->Dispose();
    watchdog_.reset();
    for (auto& check : checks_) {
        if (check) check->Dispose();
    }
    if (manager_) manager_->Dispose();
    if (monitor_) monitor_->Dispose();
    if (usb_) usb_->Dispose();
}

} // namespace Calibrate
