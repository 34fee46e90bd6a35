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

// Runs the program in `folder` with `arguments` (each quoted as given). Its
// output, error text and empty device trees go into `records` (default:
// `folder`).
inline Outcome RunTool(const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments,
                       std::filesystem::path records = {})
{
    if (records.empty())
        records = folder;
    const std::filesystem::path empty = records / "no-devices";
    std::filesystem::create_directories(empty);
    std::string command = "cd '" + folder.string() + "' && env -u DISPLAY YENO_SYSFS_ROOT='" +
                          empty.string() + "' YENO_DEV_ROOT='" + empty.string() +
                          "' '" YENO_CALIBRATE_TOOL "'";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    command += " > '" + (records / "stdout.txt").string() + "' 2> '" +
               (records / "stderr.txt").string() + "' < /dev/null";
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = TestSupport::TemporaryFolder::Read((records / "stdout.txt").string());
    outcome.err = TestSupport::TemporaryFolder::Read((records / "stderr.txt").string());
    return outcome;
}

} // namespace CalibrateTest
