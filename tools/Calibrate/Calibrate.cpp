// yeno-calibrate: the whole calibration of the printer in one command, as
// the host application runs it. `--offline DIR` makes DIR a working folder
// for a simulated printer and instrument and runs there with nobody at the
// keyboard; without it the run uses the current folder's settings.ini, the
// printer on USB and the instrument, and waits for the person's presses.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "CalibrationRun.h"
#include "ChartPages.h"
#include "CommandLine/CommandLine.h"
#include "ConsoleSink.h"
#include "FolderRefused.h"
#include "OfflineFolder.h"
#include "Simulation/ResponseArguments.h"
#include "WorkingFolderLock.h"
#include "YenoPlatform/KeyState.h"
#include "YenoPlatform/PlatformControl.h"

namespace {

constexpr const char* Usage =
    "usage: yeno-calibrate [--offline DIR [--head H=FACTOR[,H=FACTOR]...]... [--fid F1M,F2M]\n"
    "                      [--misread PAGE:STRIP]]\n"
    "                      [--instrument i1pro2|i1pro3] [--serial TEXT] [--printer NAME]...\n"
    "                      [--help] [--version]\n";

constexpr const char* Help =
    "Calibrates the printer's colours: selects the printer, prints the nozzle check\n"
    "and both calibration chart sheets, calibrates the instrument, scans the chart's\n"
    "38 strips page by page (each checked against the chart; a refused strip is\n"
    "scanned again), computes the colour ID and head correction, limits the colour\n"
    "ID by the regulation file, writes both into the printer with verification and\n"
    "reports the colour ID before and after the limits and where the logs are.\n"
    "\n"
    "Without --offline it runs in the current folder with its settings.ini, against\n"
    "the printer on USB and the instrument through the vendor's library, and waits\n"
    "for the instrument's button: each strip takes a press, then its two passes.\n"
    "\n"
    "  --offline DIR   makes DIR a working folder for a run without hardware and\n"
    "                  runs there: settings.ini for the simulated printer and\n"
    "                  instrument, the print files, a regulation file (the first\n"
    "                  60 values of the written colour ID held within 40 of the\n"
    "                  printer's own, 128), the printer's own colour ID and the\n"
    "                  instrument's data files of the chart the printer prints.\n"
    "                  DIR must be new, empty or made by an earlier offline run,\n"
    "                  whose files are replaced only while they are as it made\n"
    "                  them: a file changed since, or put there, is yours: the run\n"
    "                  leaves it as it is and reads it in place of its own.\n"
    "                  The program presses the instrument's button itself, and\n"
    "                  the printer's pauses are shortened to 10 ms.\n"
    "  --head H=FACTOR offline: how head H (0, 1 or 2) prints: its reflectance at\n"
    "                  every tone is the model's base times FACTOR, a number above\n"
    "                  0 (default 1; 0.9 prints 10 % darker). With the other heads\n"
    "                  at 1, head 0 or 1 above about 1.12 is more than the model\n"
    "                  corrects. Several heads: --head 0=0.9,1=1.05, or --head again.\n"
    "  --fid F1M,F2M   offline: the FID values of heads 0 and 1, whole numbers\n"
    "                  (default 0,0), written to the FID section of settings.ini.\n"
    "  --misread P:S   offline: the instrument misreads strip S of page P (numbered\n"
    "                  as the progress shows them) once, so the strip check refuses\n"
    "                  it and the strip is scanned again.\n"
    "  --instrument K  the instrument's kind: i1pro2 (default), the i1Pro 2 through\n"
    "                  resource/Pro2SDK/i1Pro.so, or i1pro3, the i1Pro 3 through\n"
    "                  resource/Pro3SDK/i1Pro3.so; offline, the simulated instrument\n"
    "                  of that kind replays the data files.\n"
    "  --serial TEXT   the serial number that names the run's log files: letters,\n"
    "                  digits, '.', '-' and '_' (default OFFLINE offline; needed\n"
    "                  against a real printer).\n"
    "  --printer NAME  a fragment of the product name of the printers to calibrate;\n"
    "                  several in priority order (default Tarvo7).\n"
    "  --help          this text.\n"
    "  --version       the program's version.\n"
    "\n"
    "Before it prints, the run checks settings.ini and its keys, the regulation file,\n"
    "both print-file folders, the instrument's library and that the working folder\n"
    "and log/ take new files; it names every problem and prints nothing. When the\n"
    "last strip is taken, the measurements are kept in the working folder as\n"
    "TIME_SERIAL_Lab0-3.txt and TIME_SERIAL_Spectrum0-3.txt (never replacing a\n"
    "file), so a refused colour ID does not cost the scan; when they can not be\n"
    "kept, the run stops before it writes anything to the printer. Ctrl-C, SIGTERM\n"
    "and SIGHUP stop the run between two steps (the colour ID's writing is let\n"
    "finish), keep the strips taken and say what the printer got. After the\n"
    "writing, every log file and kept measurement is checked: one that is missing\n"
    "or cut short is named with the system's reason.\n"
    "\n"
    "Exit status: 0 calibrated, 1 the run failed (the message says where), 2 a bad\n"
    "argument or a working folder that is not to be used (files of someone else's,\n"
    "no write access, or another run holds it; nothing was changed), 3 calibrated,\n"
    "but the records are incomplete (a file of the run is missing or cut short, or\n"
    "standard output did not take the report), 130 stopped by Ctrl-C, 143 by\n"
    "SIGTERM, 129 by SIGHUP.\n";

constexpr CommandLine::Program Program{"yeno-calibrate", Usage, Help};
const CommandLine::Grammar Syntax{
    {"--version"},
    {"--offline", "--head", "--fid", "--serial", "--printer", "--misread", "--instrument"}};

// The product-name fragment a run looks for unless told otherwise. The
// simulated printer's name holds it too, so an offline run always adds it.
constexpr const char* DefaultPrinter = "Tarvo7";
// The longest serial number taken; it names the run's log files.
constexpr std::size_t MaxSerialLength = 64;

// The longest pause of the simulated printer in an offline run.
constexpr DWORD OfflinePause = 10;

struct Options
{
    std::optional<std::filesystem::path> offline;
    Calibrate::OfflinePrinter printer;
    // Whether an option that describes the simulated printer was given.
    bool printerGiven = false;
    bool fidGiven = false;
    bool instrumentGiven = false;
    Calibrate::RunOptions run;
    bool help = false;
    bool version = false;
};

bool IsSerialText(const std::string& serial)
{
    return !serial.empty() && serial.size() <= MaxSerialLength &&
           std::all_of(serial.begin(), serial.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                      c == '.' || c == '-' || c == '_';
           });
}

std::string TakeOffline(const std::string& value, Options& options)
{
    if (options.offline) return "--offline is given twice";
    if (value.empty()) return "--offline needs a folder";
    // "--offline --version" is an option forgotten, not a folder.
    if (value[0] == '-') {
        return "--offline '" + value + "': a folder whose name begins with '-' reads as an " +
               "option; write ./" + value + " if that folder is meant";
    }
    options.offline = value;
    return {};
}

std::string TakeFid(const std::string& value, Options& options)
{
    if (options.fidGiven) return "--fid is given twice";
    if (auto bad = Simulation::ParseFidPair(value, options.printer.fid); !bad.empty()) return bad;
    options.fidGiven = true;
    options.printerGiven = true;
    return {};
}

// PAGE:STRIP, with the strip numbered from 1 as the progress shows it.
std::string TakeMisread(const std::string& value, Options& options)
{
    const std::size_t colon = value.find(':');
    const auto page = Simulation::ParseNumber<int>(std::string_view(value).substr(0, colon));
    const auto strip =
        colon == std::string::npos
            ? std::nullopt
            : Simulation::ParseNumber<int>(std::string_view(value).substr(colon + 1));
    if (!page || !strip || *page < 0 || *page >= Calibrate::PageCount || *strip < 1 ||
        *strip > Calibrate::StripsOfPage[*page]) {
        // The text names the chart's pages and strips as they stand.
        static_assert(Calibrate::PageCount == 4 &&
                      Calibrate::StripsOfPage == std::array{12, 7, 12, 7});
        return "--misread '" + value +
               "': a page 0 to 3 and one of its strips, 1 to 12 (pages 0, 2) or 7";
    }
    if (options.printer.misread) return "--misread is given twice";
    options.printer.misread = std::make_pair(*page, *strip - 1);
    options.printerGiven = true;
    return {};
}

std::string TakeInstrument(const std::string& value, Options& options)
{
    if (options.instrumentGiven) return "--instrument is given twice";
    if (value != "i1pro2" && value != "i1pro3")
        return "--instrument '" + value + "': i1pro2 or i1pro3";
    options.run.instrument = value == "i1pro2" ? 0 : 1;
    options.printer.i1Pro3 = options.run.instrument != 0;
    options.instrumentGiven = true;
    return {};
}

std::string TakeSerial(const std::string& value, Options& options)
{
    if (!IsSerialText(value))
        return "--serial '" + value + "': up to 64 letters, digits, '.', '-' and '_'";
    if (!options.run.serial.empty()) return "--serial is given twice";
    options.run.serial = value;
    return {};
}

std::string TakePrinter(const std::string& value, Options& options)
{
    if (value.empty()) return "--printer needs a name";
    options.run.printers.push_back(value);
    return {};
}

// Takes one word of the command line into `options`; the message when it
// is refused.
std::string Take(const CommandLine::Word& word, Options& options)
{
    if (word.option == "--help") {
        options.help = true;
    } else if (word.option == "--version") {
        options.version = true;
    } else if (word.option == "--offline") {
        return TakeOffline(word.value, options);
    } else if (word.option == "--head") {
        if (auto bad = Simulation::ParseHeadFactors(word.value, options.printer.headFactor);
            !bad.empty())
            return bad;
        options.printerGiven = true;
    } else if (word.option == "--fid") {
        return TakeFid(word.value, options);
    } else if (word.option == "--misread") {
        return TakeMisread(word.value, options);
    } else if (word.option == "--instrument") {
        return TakeInstrument(word.value, options);
    } else if (word.option == "--serial") {
        return TakeSerial(word.value, options);
    } else {
        return TakePrinter(word.value, options);
    }
    return {};
}

// What the whole command line lacks once every word was taken, or empty.
std::string Lacking(const Options& options)
{
    if (options.printerGiven && !options.offline)
        return "--head, --fid and --misread describe the simulated printer of --offline";
    if (!options.offline && options.run.serial.empty() && !options.help && !options.version)
        return "--serial is needed against a real printer: it names the run's log files\n"
               "(for a first try without printer and instrument: yeno-calibrate --offline "
               "/tmp/yeno-run)";
    return {};
}

// Runs `take`, which makes or holds the working folder. The exit status: 0
// when it did; 2 when the folder is not to be used, which changed nothing;
// 1 when it failed, said with `failing()` before the reason.
int TakeWorkingFolder(const std::function<void()>& take,
                      const std::function<std::string()>& failing)
{
    try {
        take();
    } catch (const Calibrate::FolderRefused& e) {
        std::fprintf(stderr, "yeno-calibrate: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "yeno-calibrate: %s%s\n", failing().c_str(), e.what());
        return 1;
    }
    return 0;
}

// Nobody is at the keyboard: the program presses the simulated instrument's
// button, and the display's keys do not count. The simulated printer needs
// no time to print or clean.
void SimulateTheDevices()
{
    YenoPlatform::UseLocalKeyState();
    YenoPlatform::SetSleepFunction([](DWORD milliseconds) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min(milliseconds, OfflinePause)));
    });
}

// Makes the offline folder, holds it and goes there, with the simulated
// printer and instrument; the exit status when it can not, else 0.
int EnterOfflineFolder(Options& options, std::optional<Calibrate::WorkingFolderLock>& lock)
{
    options.run.offline = true;
    if (options.run.serial.empty()) options.run.serial = "OFFLINE";
    // Made absolute inside the try: without a current folder that throws.
    std::filesystem::path folder = *options.offline;
    std::vector<std::string> usersFiles;
    const int status = TakeWorkingFolder(
        [&] {
            folder = std::filesystem::absolute(folder);
            auto made = Calibrate::MakeOfflineFolder(folder, options.printer);
            lock.emplace(std::move(made.lock));
            usersFiles = std::move(made.usersFiles);
            std::filesystem::current_path(folder);
        },
        [&] { return "can not make the offline folder " + folder.string() + ": "; });
    if (status != 0) return status;
    SimulateTheDevices();
    std::printf("yeno-calibrate: offline run in %s with the simulated printer \"%s\" and the\n"
                "simulated %s; the program presses the instrument's button, and the\n"
                "printer's pauses are shortened to %u ms.\n",
                folder.string().c_str(), Calibrate::SimulatedProductName,
                options.run.instrument == 0 ? "i1Pro 2" : "i1Pro 3",
                static_cast<unsigned>(OfflinePause));
    if (!usersFiles.empty()) {
        std::printf("yeno-calibrate: files of yours, which the run leaves as they are and reads in "
                    "place of its own:\n");
        for (const auto& name : usersFiles) std::printf("  %s\n", (folder / name).string().c_str());
    }
    auto& printers = options.run.printers;
    if (std::find(printers.begin(), printers.end(), DefaultPrinter) == printers.end())
        printers.push_back(DefaultPrinter);
    return 0;
}

// Holds the current folder for a run against the real printer; the exit
// status when it can not, else 0.
int HoldCurrentFolder(std::optional<Calibrate::WorkingFolderLock>& lock)
{
    std::error_code gone;
    const auto here = std::filesystem::current_path(gone);
    if (gone) {
        std::fprintf(stderr,
                     "yeno-calibrate: can not tell the current folder, where settings.ini "
                     "should be: %s\n",
                     gone.message().c_str());
        return 1;
    }
    const int status = TakeWorkingFolder(
        [&] {
            lock.emplace(here, true);
            lock->SayWhoHolds();
        },
        [] { return std::string(); });
    if (status != 0) return status;
    std::printf("yeno-calibrate: run in %s with its settings.ini, the printer on USB and the\n"
                "instrument; press the instrument's button when asked.\n",
                here.string().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const auto status = CommandLine::Start(Program, options, argc, argv, Syntax, Take, Lacking))
        return *status;
    if (options.run.printers.empty()) options.run.printers.push_back(DefaultPrinter);
    // The working folder is this run's until the program ends.
    std::optional<Calibrate::WorkingFolderLock> folderLock;
    const int status =
        options.offline ? EnterOfflineFolder(options, folderLock) : HoldCurrentFolder(folderLock);
    if (status != 0) return status;
    std::fflush(stdout);
    Calibrate::ConsoleSink report;
    return Calibrate::RunCalibration(options.run, report);
}
