// The host side of a calibration run. It links only the two shared
// libraries: the printer list, the printer monitor and the instrument come
// from the common one, the calibration manager and the strip check from the
// calibration one. Everything runs on the user-interface thread of an
// application with a main window, as in the host application; the
// instrument's events arrive on the instrument's threads and are handed to
// that thread before anything looks at them.
#pragma once

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CalibrationRun.h"
#include "CaptureFiles.h"
#include "ChartPages.h"
#include "InstrumentWatchdog.h"
#include "InstrumentWords.h"
#include "InterruptWatch.h"
#include "KeptMeasurements.h"
#include "ReportSink.h"
#include "StripScan.h"
#include "System/Windows/Application.h"
#include "Tarvo7DRIMCLI/Tarvo7CheckScanDataCLI.h"
#include "Tarvo7DRIMCLI/Tarvo7DRIMManagerCLI.h"
#include "YenoCommonCLI/EyeOneProManagerCLI.h"
#include "YenoCommonCLI/USBManagerCLI.h"
#include "YenoCommonCLI/USBMonitorCLI.h"
#include "YenoCommonNative/DateTime.h"

namespace Calibrate {

class HostRun
{
public:
    HostRun(const RunOptions& options, ReportSink& report);
    HostRun(const HostRun&) = delete;
    HostRun& operator=(const HostRun&) = delete;

    // The whole run; the exit status.
    int Run();

private:
    // What stops a run, with what it was doing.
    struct Failure : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };
    // A Ctrl-C seen between two steps, after the one named.
    struct Interrupted
    {
        const char* after;
    };
    using FloatTable = System::Ref<System::Array2D<float>>;
    using Page = Tarvo7DRIMCLI::Tarvo7DRIMManagerCLI::Page;

    // The run's ends and its host (HostRun.cpp).
    // Runs one piece of the run on the user-interface thread; a failure
    // ends the run with its message.
    void Step(const char* doing, const std::function<void()>& work);
    void Fail(const std::string& message);
    void FailToRun(const std::exception& failure);
    void OnInterrupt(const char* after = nullptr);
    void CheckInterrupt(const char* after) const;
    std::string InterruptedBy() const;
    bool CheckBeforePrinting();
    void CreateHost();
    void SubscribeToEvents();
    void WatchTheInstrument();
    void Post(std::function<void()> work);
    void SelectPrinterWhenLoaded();
    void EndSignalledAfterReport();
    int ExitStatus() const;
    int EndReport(int status);
    void Dispose();

    // Printing and the scan (HostRunScan.cpp).
    void OnLoaded();
    void SelectPrinter();
    void PrintNozzleCheck();
    void PrintChart(int chart);
    void CalibrateInstrument();
    void StartScan();
    void OnLedOn(bool isRight);
    void OnLedOff();
    void OnStrip(const FloatTable& lab, const FloatTable& spectrum);
    void Perform(const StripScan::Steps& steps);
    void Perform(const StripScan::Step& step);
    void HandOverPage(int page);
    void KeepPage(int page, const Page& strips);
    std::string KeepTakenStrips();

    // The colour ID and the run's records (HostRunColourId.cpp).
    void KeepMeasurements();
    void Finish();
    void ReportWrittenColourId(const YenoCommonNative::DateTime& begun);
    void EndInterruptedWriting(const std::filesystem::path& cidLog);
    void RefuseColourId(const std::exception& failure);

    const RunOptions& options_;
    ReportSink& report_;
    const InstrumentWords& words_;

    System::Ref<System::Windows::Application> application_;
    System::Ref<System::Windows::Window> window_;
    System::Ref<YenoCommonCLI::USBManagerCLI> usb_;
    System::Ref<YenoCommonCLI::USBMonitorCLI> monitor_;
    System::Ref<YenoCommonCLI::EyeOneProManagerCLI> eyeOne_;
    System::Ref<Tarvo7DRIMCLI::Tarvo7DRIMManagerCLI> manager_;
    std::array<System::Ref<Tarvo7DRIMCLI::Tarvo7CheckScanDataCLI>, PageCount> checks_;

    StripScan scan_;
    // The strips of the page under the instrument.
    Page page_;
    enum class State {
        Running,
        Calibrated,
        // Calibrated, but a file of the run's records is missing or cut.
        RecordsIncomplete,
        Failed,
        Interrupted
    } state_ = State::Running;
    const char* doing_ = "starting";

    // The strips of the pages handed over, and the files that keep them.
    KeptMeasurements kept_;
    // What went to the printer so far.
    std::vector<std::string> printed_;
    // The simulated printer's capture files of the run, by operation.
    RunCaptures captures_;
    std::unique_ptr<InterruptWatch> interrupt_;
    // The signal that stopped the run, kept when the watch goes.
    int interruptSignal_ = 0;
    // Offline only: instrument events count as progress.
    std::unique_ptr<InstrumentWatchdog> watchdog_;
};

} // namespace Calibrate
