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

// The shell command that runs the program with `arguments` (each quoted as
// given) and the empty device trees under `records`.
inline std::string ProgramCommand(const std::vector<std::string>& arguments,
                                  const std::filesystem::path& records)
{
    const std::filesystem::path empty = records / "no-devices";
    std::filesystem::create_directories(empty);
    std::string command = "env -u DISPLAY YENO_SYSFS_ROOT='" + empty.string() +
                          "' YENO_DEV_ROOT='" + empty.string() + "' '" YENO_CALIBRATE_TOOL "'";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    return command;
}

// The shell command that runs the program in `folder`, the shell replaced
// by it.
inline std::string ToolCommand(const std::filesystem::path& folder,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& records)
{
    return "cd '" + folder.string() + "' && exec " + ProgramCommand(arguments, records);
}

inline std::string ToolCommand(const std::filesystem::path& folder,
                               const std::vector<std::string>& arguments)
{
    return ToolCommand(folder, arguments, folder);
}

// Runs the shell command `command` without input; its exit status, and its
// output and error text, which go through files in `records`.
inline Outcome RunCommand(const std::string& command, const std::filesystem::path& records)
{
    const std::filesystem::path out = records / "stdout.txt";
    const std::filesystem::path err = records / "stderr.txt";
    const int raw = std::system(
        (command + " > '" + out.string() + "' 2> '" + err.string() + "' < /dev/null").c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = TestSupport::TemporaryFolder::Read(out.string());
    outcome.err = TestSupport::TemporaryFolder::Read(err.string());
    return outcome;
}

// Runs the program in `folder` with `arguments`. Its output, error text and
// empty device trees go into `records` (default: `folder`).
inline Outcome RunTool(const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments,
                       std::filesystem::path records = {})
{
    if (records.empty())
        records = folder;
    return RunCommand(ToolCommand(folder, arguments, records), records);
}

} // namespace CalibrateTest
