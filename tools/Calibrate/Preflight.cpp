// The checks use the readers the run itself uses (the ini reader, the
// regulation file's reader and its limits, the folder listing and the file
// opening of the chart print) and the platform's library loading, so that
// what passes here is what the run will find.
#include "Preflight.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "ChartPages.h"
#include "EyeOneProKinds.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "Tarvo7DRIMNative/RegurationResource.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "YenoCommonNative/Directory.h"
#include "YenoCommonNative/Exception.h"
#include "YenoCommonNative/IniFile.h"
#include "YenoCommonNative/NativeFile.h"
#include "YenoPlatform/NativePath.h"
#include "win32/Error.h"
#include "win32/File.h"
#include "win32/Library.h"

namespace Calibrate {
namespace {

// Section names, keys, paths and library names are wide text here, while the problem lines are
// narrow strings; whatever goes from the one into the other is converted here.
std::string Narrow(const std::wstring& text)
{
    return YenoPlatform::NativePath(text);
}

// A failure's text on one line.
std::string OneLine(std::string text)
{
    // With line ends turned into spaces first, the step after it can merge each run of spaces into
    // one: "a\r\nb" becomes "a  b" and then "a b". The other order would leave the double space.
    // Trailing spaces go last, so that a message ending in a line end does not leave a gap before
    // a closing bracket.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Call it directly after the call that failed, since a later platform call may replace the
// thread's last error. When the system has no text for the code, the bare number is reported, so
// that the problem line still carries a reason.
std::string LastErrorText()
{
    const std::string text = OneLine(YenoCommonNative::LastErrorMessage());
    return text.empty() ? "error " + std::to_string(GetLastError()) : text;
}

// The file name the platform loads for a library named "X.dll": "X.so".
std::string LinuxLibraryName(const wchar_t* path)
{
    // The name serves the problem lines; the loading itself takes the path as the instrument's
    // kind gives it. "./X.dll" is shown as "X.so", and a name without the ending stays as it is.
    std::string name = Narrow(path);
    if (name.compare(0, 2, "./") == 0) name.erase(0, 2);
    // The length is tested first because size() - 4 would wrap round for a shorter name, and
    // compare throws for a start beyond the end.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
        name.replace(name.size() - 4, 4, ".so");
    return name;
}

// Gathers the problems of one set of options. A check that fails adds its line and lets the other
// checks go on, so that the user sees everything to be put right in one go. The options are held
// by reference and must outlive the object.
class Checks
{
public:
    explicit Checks(const RunOptions& options) : options_(options) {}

    // The order of the calls is the order of the lines in the result. The list is not cleared at
    // the start, so an object is meant for one run: a second one would append the same problems
    // again. An offline run skips the vendor's library, as its instrument is simulated.
    std::vector<std::string> Run()
    {
        Settings();
        PrintFiles();
        if (!options_.offline) VendorLibrary();
        Folders();
        return problems_;
    }

private:
    void Problem(const std::string& subject, const std::string& what)
    {
        problems_.push_back(subject + ": " + what);
    }

    // A value of settings.ini, or nothing when the key is missing (the
    // problem then noted with what the key is for).
    std::optional<std::wstring> Value(const YenoCommonNative::IniFile& ini, const wchar_t* section,
                                      const wchar_t* key, const std::string& purpose)
    {
        // A key that is there with an empty value counts as missing too.
        const std::wstring value = ini.Read<std::wstring>(section, key);
        if (!value.empty()) return value;
        Problem("settings.ini",
                "[" + Narrow(section) + "] " + Narrow(key) + " is missing: " + purpose);
        return std::nullopt;
    }

    // The value is read as text first, so that a missing key and a value that is no number get
    // different messages, and one key adds at most one problem. An empty result is not the same as
    // 0: for PRINTER_ACCESS 0 selects the simulated printer, so callers test that there is a value
    // before they compare it.
    std::optional<int> Number(const YenoCommonNative::IniFile& ini, const wchar_t* section,
                              const wchar_t* key, const std::string& purpose)
    {
        if (!Value(ini, section, key, purpose)) return std::nullopt;
        try {
            return ini.Read<int>(section, key);
        } catch (const std::exception&) {
            Problem("settings.ini", "[" + Narrow(section) + "] " + Narrow(key) +
                                        " is not a whole number: " + purpose);
            return std::nullopt;
        }
    }

    // Checks the keys according to the kind of run: some are needed always, some for the simulated
    // printer and some for the simulated instrument. Without a readable file with sections it
    // stops early, since every key would otherwise be reported as missing on top of the real
    // cause.
    void Settings()
    {
        const DWORD attributes = GetFileAttributesW(L"settings.ini");
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            Problem("settings.ini",
                    "there is no such file in this folder; the run reads the printer's settings "
                    "from it");
            return;
        }
        // An exception from the ini reader ends these checks with one more line; the problems
        // noted before it stay in the list, and the checks of the other subjects still run.
        try {
            const YenoCommonNative::IniFile ini(L"settings.ini");
            if (ini.SectionNames().empty()) {
                Problem("settings.ini", "the file holds no section ([ACCESS], [FILES], ...)");
                return;
            }
            // Both values are read before either is judged, so a missing regulation path is
            // reported even when the printer access is wrong as well.
            const auto access = Number(ini, L"ACCESS", L"PRINTER_ACCESS",
                                       "1 for the printer on USB, 0 for the simulated printer");
            const auto regulation =
                Value(ini, L"FILES", L"reguration_resource", "the path of the regulation file");
            // Offline, a settings.ini of the user's may name the printer on
            // USB: the run would print on it.
            if (options_.offline && access && *access != 0) {
                Problem("settings.ini", "[ACCESS] PRINTER_ACCESS is " + std::to_string(*access) +
                                            ": an offline run needs 0, the simulated printer");
            }
            // These keys matter with the simulated printer, whether or not the run is offline.
            // With PRINTER_ACCESS missing, not a number or other than 0 they are not looked at, so
            // an offline run with 1 gets the line about the access but none about these.
            if (access && *access == 0) {
                const std::string simulated = "the simulated printer's (PRINTER_ACCESS=0)";
                if (const auto name =
                        Value(ini, L"OFFLINE", L"PRODUCT_NAME", simulated + " product name")) {
                    SimulatedName(*name);
                }
                // The numbers themselves are not used here; the calls are made for the problem
                // they note when a key is missing or is no whole number.
                Number(ini, L"FID", L"F1M", simulated + " FID value of head 0");
                Number(ini, L"FID", L"F2M", simulated + " FID value of head 1");
            }
            // This depends on the option and not on PRINTER_ACCESS: the simulated instrument needs
            // its data files even while the printer setting is still wrong.
            if (options_.offline) {
                Number(ini, L"offline", L"chartNum",
                       "how many data files the simulated instrument replays");
                Value(ini, L"offline", L"lab", "the simulated instrument's L*a*b* data files");
                Value(ini, L"offline", L"spectrum",
                      "the simulated instrument's spectrum data files");
            }
            if (regulation) Regulation(*regulation);
        } catch (const std::exception& e) {
            Problem("settings.ini", "can not be read: " + OneLine(e.what()));
        }
    }

    // The simulated printer is selected as a printer on USB is: by the
    // fragments of its product name.
    void SimulatedName(const std::wstring& name)
    {
        // One fragment found anywhere in the name is enough, and upper and lower case count as
        // different. A name "AB-7" passes with the fragments "X" and "B-7", but not with "b-7"
        // alone.
        for (const auto& fragment : options_.printers) {
            if (name.find(YenoPlatform::WidePath(fragment)) != std::wstring::npos) return;
        }
        std::string fragments;
        for (const auto& fragment : options_.printers)
            fragments += (fragments.empty() ? "\"" : ", \"") + fragment + "\"";
        Problem("settings.ini", "[OFFLINE] PRODUCT_NAME \"" + Narrow(name) +
                                    "\" contains none of the --printer fragments " + fragments +
                                    ", so no printer would be selected");
    }

    // Has its own catch, so that a failure names the regulation file and the key that leads to it;
    // left to the catch in Settings it would be reported as settings.ini being unreadable.
    void Regulation(const std::wstring& path)
    {
        const std::string subject = Narrow(path) + " (settings.ini [FILES] reguration_resource)";
        try {
            const Tarvo7DRIMNative::RegurationResource resource(path);
            // The limits look up every table they need whatever the values.
            const std::vector<std::uint8_t> any(
                Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions::MeasuredRowCount, 0);
            // The result is dropped: what counts is whether the call throws. Zeros of the right
            // row count are enough for both arguments, as no measurement exists yet at this point.
            Tarvo7DRIMNative::Tarvo7DRIMManagerNative::ApplyRegulation(any, any, resource);
        } catch (const std::exception& e) {
            Problem(subject, OneLine(e.what()));
        }
    }

    void PrintFiles()
    {
        for (const char* name : SheetPrintFolders) {
            const std::wstring folder = YenoPlatform::WidePath(name);
            const DWORD attributes = GetFileAttributesW(folder.c_str());
            // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit among them, so a
            // missing folder would pass for a folder if it were not tested by itself.
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                Problem(name,
                        "there is no such folder; it holds the chart's 14 print files (*.prn)");
                continue;
            }
            try {
                const auto files = YenoCommonNative::Directory::GetFiles(folder, L"*.prn");
                // A wrong count does not end the check of this folder; the files that are there
                // are still opened one by one below.
                if (files.size() != static_cast<std::size_t>(PrintFilesPerSheet)) {
                    Problem(name, "holds " + std::to_string(files.size()) +
                                      " print files (*.prn); the chart takes " +
                                      std::to_string(PrintFilesPerSheet));
                }
                for (const auto& file : files) {
                    // Opened as the chart print opens it.
                    try {
                        // The catch is inside the loop, so a file that can not be opened adds its
                        // own line and the next ones are still tried. The file object is a
                        // temporary that lives for this statement alone.
                        YenoCommonNative::NativeFile(FILE_ATTRIBUTE_NORMAL).Open(file);
                    } catch (const std::exception& e) {
                        Problem(Narrow(file),
                                "can not be opened for printing: " + OneLine(e.what()));
                    }
                }
            } catch (const std::exception& e) {
                Problem(name, "can not be listed: " + OneLine(e.what()));
            }
        }
    }

    // Loads the library and looks up each function by name, without calling any. All missing names
    // are gathered into one line, which tells a library of the wrong version or kind from one with
    // a single gap.
    template <typename Kind> void VendorLibrary()
    {
        const std::string name = LinuxLibraryName(Kind::libraryPath);
        HMODULE module = LoadLibraryW(Kind::libraryPath);
        if (module == nullptr) {
            Problem(name, "the instrument's library can not be loaded: " + LastErrorText());
            return;
        }
        std::string missing;
        // The table is there because ForEachFunction walks over it; the lambda ignores the entry
        // and uses the name, so the table stays empty.
        typename Kind::API api{};
        Kind::ForEachFunction(api, [&](auto&, const char* function) {
            if (GetProcAddress(module, function) == nullptr)
                missing += (missing.empty() ? "" : ", ") + std::string(function);
        });
        // The names in the message are copies held in a string of this function, so they outlast
        // the library.
        FreeLibrary(module);
        if (!missing.empty()) Problem(name, "the instrument's library lacks " + missing);
    }

    void VendorLibrary()
    {
        // Instrument 0 takes the first kind; any other number takes the second, without a check of
        // its range here.
        if (options_.instrument == 0) {
            VendorLibrary<YenoCalibration::EyeOnePro2Kind>();
        } else {
            VendorLibrary<YenoCalibration::EyeOnePro3Kind>();
        }
    }

    // Writable is what a new file shows: the platform makes one and it is
    // removed again.
    void Writable(const wchar_t* folder, const std::string& subject, const std::string& purpose)
    {
        // With 0 as its third argument GetTempFileNameW picks an unused name and creates the file,
        // so success shows that the folder takes a new entry. It also means that the file exists
        // afterwards and has to be deleted. That there is room for the data is not tested.
        wchar_t probe[MAX_PATH] = {};
        if (GetTempFileNameW(folder, L"yc", 0, probe) == 0) {
            Problem(subject, "takes no new file (" + LastErrorText() + "); " + purpose);
            return;
        }
        DeleteFileW(probe);
    }

    void Folders()
    {
        // "." is the current folder, the same one from which settings.ini, the print folders and
        // log are found by their relative names.
        Writable(L".", "the working folder", "the run keeps its measurements there");
        const DWORD attributes = GetFileAttributesW(L"log");
        // This has to come before the tests of single bits: the value for a missing entry has all
        // bits set and would be taken for a read-only folder.
        if (attributes == INVALID_FILE_ATTRIBUTES) return; // made by the run, in the working folder
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            Problem("log",
                    "is a file, not a folder; the run writes its log files into the folder log/");
            return;
        }
        // Reported by itself and followed by a return, so that one cause does not give a second
        // line from the attempt to make a file.
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            Problem("log/", "is read-only; the run writes its log files there");
            return;
        }
        Writable(L"log", "log/", "the run writes its log files there");
    }

    const RunOptions& options_;
    std::vector<std::string> problems_;
};

} // namespace

// The result is a copy of the list, so nothing in it refers to the checker, which is gone when
// this returns.
std::vector<std::string> CheckBeforePrinting(const RunOptions& options)
{
    return Checks(options).Run();
}

} // namespace Calibrate
