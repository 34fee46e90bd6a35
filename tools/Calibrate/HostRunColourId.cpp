// The run after the chart's last strip: the measurements kept, the colour ID
// written or refused, and the report of the run's records.
#include "HostRun.h"

#include "RefusalExplanation.h"
#include "ReportText.h"
#include "RunLogs.h"
#include "RunRecordsReport.h"
#include "RunReport.h"
#include "YenoCommonNative/Exception.h"
#include "YenoCommonNative/NativeString.h"

namespace Calibrate {
namespace {

using System::String;
using YenoCommonNative::DateTime;

} // namespace

// The whole chart goes to files before anything can refuse it, so that a
// refused or failed writing does not cost the person the scan.
void HostRun::KeepMeasurements()
{
    doing_ = "keeping the measurements";
    try {
        kept_.Save();
    } catch (const std::exception& e) {
        // The run stops here rather than write a colour ID of which nothing
        // would be left but the printer's flash: the logs go to the same
        // disk and their writing skips what it can not write. The printer
        // keeps the colour ID it has.
        throw Failure(std::string(e.what()) +
                      "\n  the run stops before the colour ID's writing: nothing was written to "
                      "the printer's flash;\n  printed: " +
                      Joined(printed_, ", ") +
                      ".\n  No file of the measurements is left (those begun were removed): "
                      "make room in the working\n  folder and calibrate again.");
    }
    const std::string& first = kept_.Files().front();
    const std::string stem = first.substr(0, first.rfind("_Lab0.txt"));
    report_.Say("measurements: kept in the working folder, %s_Lab0.txt to %s_Spectrum3.txt\n",
                stem.c_str(), stem.c_str());
}

void HostRun::Finish()
{
    doing_ = "writing the colour ID";
    CheckInterrupt("keeping the measurements");
    report_.Say("colour ID: computing and writing (serial number %s)... ", options_.serial.c_str());
    // The writing names its logs by the second it begins in, on the clock
    // that the program reads too.
    const DateTime begun(DateTime::DateTimeKind::Utc);
    try {
        manager_->WriteColorID(String::FromUtf8(options_.serial));
    } catch (const std::exception& e) {
        captures_.Record("the failed writing of the colour ID and head correction");
        RefuseColourId(e);
        if (options_.offline) PrintCaptures(report_, captures_);
        return;
    }
    captures_.Record("the colour ID and head correction");
    report_.Say("written and verified\n");
    ReportWrittenColourId(begun);
}

void HostRun::ReportWrittenColourId(const DateTime& begun)
{
    doing_ = "reading the run's logs";
    const auto cidLog =
        WrittenRunCidLog("log", options_.serial, begun, DateTime(DateTime::DateTimeKind::Utc));
    if (interrupt_ && interrupt_->Interrupted()) {
        EndInterruptedWriting(cidLog);
        return;
    }
    const RunRecordsReport records(report_, options_.serial, kept_,
                                   options_.offline ? &captures_ : nullptr);
    state_ = records.Written(cidLog) == 0 ? State::Calibrated : State::RecordsIncomplete;
    application_->Shutdown();
}

// A signal while the colour ID was written waited for the writing, so that
// the printer's flash is whole.
void HostRun::EndInterruptedWriting(const std::filesystem::path& cidLog)
{
    report_.Complain("yeno-calibrate: interrupted%s during writing the colour ID; the writing was "
                     "let finish: the colour ID and the head correction were written to the "
                     "printer and verified.\n",
                     InterruptedBy().c_str());
    const RunRecordsReport records(report_, options_.serial, kept_,
                                   options_.offline ? &captures_ : nullptr);
    records.Files(cidLog);
    state_ = State::Interrupted;
    application_->Shutdown();
}

// The writing's native exception names the function, line and code that
// refused, and they tell the side.
void HostRun::RefuseColourId(const std::exception& failure)
{
    report_.EndLine();
    std::string message = failure.what();
    std::string details = "  (where it was refused can not be told)\n";
    if (const auto* refusal = dynamic_cast<const YenoCommonNative::Exception*>(&failure)) {
        // Native texts are in the system code page.
        message = String::FromWide(YenoCommonNative::NativeString::SJISToWSTRING(message)).ToUtf8();
        details = RefusalExplanation(*refusal, options_.offline);
    }
    report_.Complain("yeno-calibrate: %s failed: %s\n%s%s", doing_, message.c_str(),
                     details.c_str(), kept_.FilesText().c_str());
    state_ = State::Failed;
    application_->Shutdown();
}

} // namespace Calibrate
