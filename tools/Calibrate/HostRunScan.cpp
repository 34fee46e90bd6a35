// The run up to the chart's last strip: the printer, the nozzle check, the
// charts, the instrument's calibration and the scan.
#include "HostRun.h"

#include "ReportText.h"
#include "YenoPlatform/KeyState.h"
#include "win32/Input.h"

namespace Calibrate {
namespace {

using System::gcnew;
using System::String;
using Tarvo7DRIMCLI::Tarvo7CheckScanDataCLI;
using Tarvo7DRIMCLI::Tarvo7DRIMManagerCLI;
using Kind = StripScan::Step::Kind;

// What the run says while it prints and what it has printed, per sheet.
constexpr const char* PrintingSheet[] = {"printing chart sheet 1", "printing chart sheet 2"};
constexpr const char* PrintedSheet[] = {"chart sheet 1", "chart sheet 2"};

} // namespace

// The printer is selected: everything up to the scan.
void HostRun::OnLoaded()
{
    // The order matters: SelectPrinter makes the manager_ that printing and the page hand-over
    // call, and an exception from one step leaves the later ones undone.
    SelectPrinter();
    PrintNozzleCheck();
    for (int chart = 0; chart < 2; ++chart) PrintChart(chart);
    CalibrateInstrument();
    StartScan();
}

void HostRun::SelectPrinter()
{
    const String& name = monitor_->USBDeviceName();
    if (String::IsNullOrEmpty(name)) {
        // The separator carries the inner quotes: for printers A and B the text reads contains "A"
        // or "B".
        throw Failure("no printer whose product name contains \"" +
                      Joined(options_.printers, "\" or \"") + "\" is connected");
    }
    report_.Say("printer: %s\n", name.ToUtf8().c_str());
    manager_ = gcnew<Tarvo7DRIMManagerCLI>(usb_, eyeOne_);
    CheckInterrupt("selecting the printer");
}

void HostRun::PrintNozzleCheck()
{
    doing_ = "the nozzle check";
    report_.Say("nozzle check: printing... ");
    manager_->PrintNozzleCheckPattern();
    captures_.Record("the nozzle check");
    report_.Say("printed\n");
    // Noted only after the print call has returned, so a sheet whose printing threw is not listed
    // as printed when KeepMeasurements names what was.
    printed_.push_back("the nozzle check");
    CheckInterrupt("the nozzle check");
}

void HostRun::PrintChart(int chart)
{
    // doing_ only points at its text, so the per-sheet texts are constants that outlive this call.
    doing_ = PrintingSheet[chart];
    report_.Say("chart sheet %d: printing... ", chart + 1);
    manager_->PrintCalibrationChart(chart);
    captures_.Record(PrintedSheet[chart]);
    report_.Say("printed\n");
    printed_.push_back(PrintedSheet[chart]);
    CheckInterrupt(PrintingSheet[chart]);
}

void HostRun::CalibrateInstrument()
{
    doing_ = "calibrating the instrument";
    report_.Say("%s", words_.calibrating);
    eyeOne_->EyeOneCalibrate(options_.instrument);
    // The outcome is read from the instrument's state after the call, the connection first, so
    // that a missing instrument is not reported as one that did not calibrate.
    if (!eyeOne_->IsConnected()) throw Failure("no instrument is connected");
    if (!eyeOne_->IsCalibrated()) throw Failure("the instrument did not calibrate");
    report_.Say("calibrated\n");
    CheckInterrupt("calibrating the instrument");
}

void HostRun::StartScan()
{
    // The checks must exist before the first step is performed, because OnStrip looks one up by
    // page for each strip with the right patch count.
    for (int page = 0; page < PageCount; ++page)
        checks_[static_cast<std::size_t>(page)] = gcnew<Tarvo7CheckScanDataCLI>(page);
    Perform(scan_.Start());
}

void HostRun::OnLedOn(bool isRight)
{
    Perform(scan_.LedOn(isRight));
}

void HostRun::OnLedOff()
{
    Perform(scan_.LedOff());
}

void HostRun::OnStrip(const FloatTable& lab, const FloatTable& spectrum)
{
    // A strip can still arrive after the scan was stopped; it is dropped here, before page_ is
    // touched.
    if (!scan_.Scanning()) return;
    // A missing Lab table counts as 0 rows and so ends as a wrong patch count. The strip check
    // comes last and sees only tables with PatchesPerStrip rows and a spectrum for each of them.
    const int rows = lab ? lab->GetLength(0) : 0;
    auto reading = StripScan::Reading::Whole;
    if (rows != PatchesPerStrip || !spectrum || spectrum->GetLength(0) != rows)
        reading = StripScan::Reading::WrongPatchCount;
    else if (!checks_[static_cast<std::size_t>(scan_.Page())]->IsScanDataValid(scan_.Strip(), lab))
        reading = StripScan::Reading::RefusedByCheck;
    for (const auto& step : scan_.Measured(reading, rows)) {
        // The strip goes into page_ before the next step is performed, since a HandOverPage later
        // in the same list gives the page away.
        if (step.kind == Kind::Take) {
            auto data = gcnew<Tarvo7DRIMManagerCLI::I1ProScanData>();
            data->lab = lab;
            data->spectrum = spectrum;
            (*page_)[step.strip] = data;
        }
        Perform(step);
    }
}

void HostRun::Perform(const StripScan::Steps& steps)
{
    for (const auto& step : steps) Perform(step);
}

void HostRun::Perform(const StripScan::Step& step)
{
    switch (step.kind) {
    case Kind::StartPage:
        // One slot per strip of this page; a slot stays null until its strip is taken, and
        // KeepPage skips those.
        page_ = gcnew<System::Array<System::Ref<Tarvo7DRIMManagerCLI::I1ProScanData>>>(
            StripsOfPage[step.page]);
        // Integer division: the first PagesPerSheet pages give sheet 1, the following ones sheet
        // 2.
        report_.Say("page %d (sheet %d, %d strips of %d patches)%s\n", step.page,
                    step.page / PagesPerSheet + 1, StripsOfPage[step.page], PatchesPerStrip,
                    words_.pageNote);
        return;
    case Kind::PromptStrip:
        report_.Say("  strip %2d of %2d: %s", step.strip + 1, StripsOfPage[step.page],
                    words_.prompt);
        return;
    case Kind::NotTakenAgain:
        report_.Say("not taken; again: ");
        return;
    case Kind::FirstPass:
        report_.Say("%s", words_.firstPass);
        return;
    case Kind::SecondPass:
        report_.Say("%s", words_.secondPass);
        return;
    case Kind::SecondPassNotTaken:
        report_.Say("second pass not taken; again: ");
        return;
    case Kind::WrongPatchCount:
        report_.Say("refused: %d patches, not %d; scan it again\n", step.rows, PatchesPerStrip);
        return;
    case Kind::RefusedByCheck:
        report_.Say("refused by the strip check (a patch more than 20 from its target: another "
                    "strip, or a bad measurement); scan it again\n");
        return;
    case Kind::Take:
        report_.Say("taken\n");
        return;
    case Kind::HandOverPage:
        HandOverPage(step.page);
        return;
    case Kind::ChartDone:
        // Stopped first, so that later strips are ignored and a failure in the two calls below
        // does not make KeepTakenStrips save the chart a second time.
        scan_.Stop();
        KeepMeasurements();
        Finish();
        return;
    case Kind::Press:
        if (words_.programPresses) YenoPlatform::TapKey(VK_DOWN);
        return;
    }
}

void HostRun::HandOverPage(int page)
{
    doing_ = "handing over the page";
    // The page is kept before the manager sees it, so its strips survive if SetScanData throws.
    // page_ is cleared before that call too: KeepTakenStrips adds whatever page_ still holds, and
    // would otherwise add these strips twice.
    KeepPage(page, page_);
    const auto strips = page_;
    page_ = nullptr;
    manager_->SetScanData(strips);
}

void HostRun::KeepPage(int page, const Page& strips)
{
    // Appends one Lab row and one spectrum row per patch, so the same index means the same patch
    // in both lists. Strips not taken leave no gap: with only the first 3 strips taken, the page
    // gets 3 times PatchesPerStrip rows.
    auto& lab = kept_.Pages().lab[static_cast<std::size_t>(page)];
    auto& spectrum = kept_.Pages().spectrum[static_cast<std::size_t>(page)];
    for (const auto& strip : *strips) {
        if (!strip) continue;
        // The Lab row count serves for the spectrum as well, because OnStrip refuses a strip whose
        // two tables differ in rows.
        for (int r = 0; r < strip->lab->GetLength(0); ++r) {
            lab.push_back({(*strip->lab)(r, 0), (*strip->lab)(r, 1), (*strip->lab)(r, 2)});
            Measurements::Spectrum values{};
            for (std::size_t k = 0; k < values.size(); ++k)
                values[k] = (*strip->spectrum)(r, static_cast<int>(k));
            spectrum.push_back(values);
        }
    }
}

// A run that stops while the chart is scanned keeps the strips taken so far;
// what to say of them.
std::string HostRun::KeepTakenStrips()
{
    if (!scan_.Scanning()) return {};
    // page_ is null once its page was handed over, and that page is already in kept_.
    if (page_) KeepPage(scan_.Page(), page_);
    page_ = nullptr;
    // From here a second call returns an empty text and a late strip is dropped.
    scan_.Stop();
    if (kept_.Pages().Empty()) return {};
    // The run is already stopping, so a failed save becomes part of the text returned instead of
    // an exception, unlike in KeepMeasurements.
    try {
        kept_.Save();
    } catch (const std::exception& e) {
        return std::string("  the strips taken could not be kept: ") + e.what() + "\n";
    }
    return kept_.FilesText();
}

} // namespace Calibrate
