#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OfflineFolderFiles.h"
#include "WorkingFolderLock.h"

namespace Calibrate {

// How the simulated printer prints, as the offline run is asked for.
struct OfflinePrinter
{
    // The FID values of heads 0 and 1 (section FID of settings.ini).
    std::pair<int, int> fid{0, 0};
    // Per head, its reflectance at every tone as a factor of the model's base.
    std::map<int, double> headFactor;
    // A strip (page 0..3, strip from 0) that the instrument misreads once:
    // its data files hold a measurement far from the strip's targets before
    // the right one.
    std::optional<std::pair<int, int>> misread;
    // The simulated instrument that replays the data files: the i1Pro 2
    // measures a strip in its second pass, the i1Pro 3 in each pass.
    bool i1Pro3 = false;
};

// The product name of the simulated printer, and a fragment of it that the
// printer list looks for.
inline constexpr const char* SimulatedProductName = "Tarvo7-simulated";

// What the offline folder's printer does with its colour ID: its own CID
// (from its head data) and the regulation file's limit around it.
inline constexpr int SimulatedOwnCid = 128;
inline constexpr int SimulatedRegulationSpan = 40;

// The files of a working folder for a run without hardware: settings.ini
// for the simulated printer and instrument, both print-file folders, a
// regulation file, the printer's own CID and the instrument's data files of
// the chart that `printer` prints. Throws std::exception (or the model's
// exception) when something cannot be made.
OfflineFolderFiles OfflineFiles(const OfflinePrinter& printer);

// An offline folder as made, held for this run.
struct OfflineFolder
{
    WorkingFolderLock lock;
    // Files of the user's that stand where the run would make its own: left
    // as they are, the run reads them in place of its own.
    std::vector<std::string> usersFiles;
};

// Makes `folder` a working folder for a run without hardware and holds it
// for this run: only where nothing of the user's would be lost (see
// OfflineFolderFiles), and only while no other run holds it. Logs and
// captures of earlier runs stay. FolderRefused, before anything is written,
// when the folder cannot be used; other exceptions when something cannot be
// made.
OfflineFolder MakeOfflineFolder(const std::filesystem::path& folder, const OfflinePrinter& printer);

} // namespace Calibrate
