#include "Measurements.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "YenoCommonNative/Exception.h"
#include "YenoPlatform/NativePath.h"
#include "win32/Error.h"
#include "win32/File.h"
#include "win32/Synch.h"

namespace Calibrate {
namespace {

// More runs than this in one second and one folder are not a run's doing.
constexpr int MostSetsInOneSecond = 100;
// A piece of a file written at once: its size fits a DWORD whatever the
// text's.
constexpr std::size_t MostBytesPerWrite = 1u << 20;

// One line a patch, the values joined by ",", each as a float prints in a
// stream's default notation, the lines ended by CR LF: the log files' form.
template <std::size_t N> std::string PageText(const std::vector<std::array<float, N>>& rows)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (const auto& values : rows) {
        for (std::size_t i = 0; i < N; ++i) out << (i == 0 ? "" : ",") << values[i];
        out << "\r\n";
    }
    return out.str();
}

std::string SystemText(DWORD error)
{
    SetLastError(error);
    std::string text = YenoCommonNative::LastErrorMessage();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(error) : text;
}

enum class Created { Written, Taken };

// Creates `name`, which must not exist, and writes `text` into it.
Created WriteNewFile(const std::string& name, const std::string& text)
{
    const std::wstring wide = YenoPlatform::WidePath(name);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return Created::Taken;
        throw std::runtime_error("can not create " + name + ": " + SystemText(error));
    }
    std::size_t at = 0;
    while (at < text.size()) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min(text.size() - at, MostBytesPerWrite));
        if (!WriteFile(file, text.data() + at, piece, &written, nullptr) || written == 0) {
            const DWORD error = GetLastError();
            CloseHandle(file);
            // The file is this run's own and cut short: it goes, so that
            // nothing in the folder looks like a page that was kept.
            DeleteFileW(wide.c_str());
            throw std::runtime_error("can not write " + name + ": " + SystemText(error));
        }
        at += written;
    }
    if (!CloseHandle(file)) {
        const DWORD error = GetLastError();
        DeleteFileW(wide.c_str());
        throw std::runtime_error("can not write " + name + ": " + SystemText(error));
    }
    return Created::Written;
}

} // namespace

bool Measurements::Empty() const
{
    return std::all_of(lab.begin(), lab.end(), [](const auto& page) { return page.empty(); });
}

int Measurements::Strips(int page) const
{
    return static_cast<int>(lab[static_cast<std::size_t>(page)].size()) / PatchesPerStrip;
}

std::vector<std::pair<std::string, std::string>> MeasurementTexts(const Measurements& measurements)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (int page = 0; page < PageCount; ++page) {
        const auto p = static_cast<std::size_t>(page);
        files.emplace_back("Lab" + std::to_string(page), PageText(measurements.lab[p]));
        files.emplace_back("Spectrum" + std::to_string(page), PageText(measurements.spectrum[p]));
    }
    return files;
}

std::vector<std::string> SaveMeasurements(const Measurements& measurements, const std::string& time,
                                          const std::string& serial)
{
    const auto files = MeasurementTexts(measurements);
    for (int set = 1; set <= MostSetsInOneSecond; ++set) {
        const std::string stem =
            (set == 1 ? time : time + "-" + std::to_string(set)) + "_" + serial + "_";
        std::vector<std::string> written;
        bool taken = false;
        try {
            for (const auto& [kind, text] : files) {
                const std::string name = stem + kind + ".txt";
                if (WriteNewFile(name, text) == Created::Taken) {
                    taken = true;
                    break;
                }
                written.push_back(name);
            }
        } catch (...) {
            for (const auto& name : written) DeleteFileW(YenoPlatform::WidePath(name).c_str());
            throw;
        }
        if (!taken) return written;
        // Another set has one of these names: this set's files go, and the
        // next name is tried for all of them.
        for (const auto& name : written) DeleteFileW(YenoPlatform::WidePath(name).c_str());
    }
    throw std::runtime_error("every name for the measurements of " + time + " is taken");
}

} // namespace Calibrate
