// Runs yeno-calibrate as a user does, as a child process with an empty USB
// tree, so nothing of this machine's devices counts.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport/TemporaryFolder.h"

namespace CalibrateTest {

struct Outcome
{
    int status = -1;
    std::string out;
    std::string err;
};

// The shell command that runs the program in `folder` with `arguments`
// (each quoted as given) and the empty device trees under `records`, the
// shell replaced by it.
inline std::string ToolCommand(const std::filesystem::path& folder,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& records)
{
    const std::filesystem::path empty = records / "no-devices";
    std::filesystem::create_directories(empty);
    std::string command = "cd '" + folder.string() + "' && exec env -u DISPLAY YENO_SYSFS_ROOT='" +
                          empty.string() + "' YENO_DEV_ROOT='" + empty.string() +
                          "' '" YENO_CALIBRATE_TOOL "'";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    return command;
}

inline std::string ToolCommand(const std::filesystem::path& folder,
                               const std::vector<std::string>& arguments)
{
    return ToolCommand(folder, arguments, folder);
}

// Runs the program in `folder` with `arguments`. Its output, error text and
// empty device trees go into `records` (default: `folder`).
inline Outcome RunTool(const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments,
                       std::filesystem::path records = {})
{
    if (records.empty())
        records = folder;
    const std::string command = ToolCommand(folder, arguments, records) + " > '" +
                                (records / "stdout.txt").string() + "' 2> '" +
                                (records / "stderr.txt").string() + "' < /dev/null";
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = TestSupport::TemporaryFolder::Read((records / "stdout.txt").string());
    outcome.err = TestSupport::TemporaryFolder::Read((records / "stderr.txt").string());
    return outcome;
}

} // namespace CalibrateTest
