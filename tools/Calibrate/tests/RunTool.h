// Runs yeno-calibrate as a user does, as a child process with an empty USB
// tree, so nothing of this machine's devices counts: as the test's user or
// an ordinary one, and in a mount namespace of its own for small disks.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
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
    for (const auto& argument : arguments) command += " '" + argument + "'";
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

// The user and group that run the program where a case needs a user
// without root's privileges and the tests run as root: nobody, nogroup.
constexpr uid_t UnprivilegedUser = 65534;
constexpr gid_t UnprivilegedGroup = 65534;

// Whether the tests run as root (as CI runs them): root must give up its
// rights for what an ordinary user meets, and may mount without a user
// namespace.
inline bool RunningAsRoot()
{
    return geteuid() == 0;
}

// Runs the shell command `command` as an ordinary user: as root, the child
// drops root's groups, group and user for the unprivileged user's before the
// shell starts; anyone else runs it as they are. The raw status, as
// std::system gives it.
inline int RunShellUnprivileged(const std::string& command)
{
    if (!RunningAsRoot()) return std::system(command.c_str());
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(UnprivilegedGroup) != 0 ||
            setuid(UnprivilegedUser) != 0)
            _exit(126);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int raw = -1;
    while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
    return raw;
}

// Gives `folder` and everything in it to the user that RunShellUnprivileged
// runs as, so that it can work there as it would in a folder of its own.
// Anyone but root has it so already.
inline void GiveToUnprivilegedUser(const std::filesystem::path& folder)
{
    if (!RunningAsRoot()) return;
    auto give = [](const std::filesystem::path& path) {
        if (lchown(path.c_str(), UnprivilegedUser, UnprivilegedGroup) != 0)
            throw std::system_error(errno, std::generic_category(), "lchown " + path.string());
    };
    give(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        give(entry.path());
}

// Runs the shell command `command` without input (as the unprivileged user
// when `unprivileged`); its exit status, and its output and error text, which
// go through files in `records`.
inline Outcome RunCommand(const std::string& command, const std::filesystem::path& records,
                          bool unprivileged = false)
{
    const std::filesystem::path out = records / "stdout.txt";
    const std::filesystem::path err = records / "stderr.txt";
    const std::string redirected =
        command + " > '" + out.string() + "' 2> '" + err.string() + "' < /dev/null";
    const int raw =
        unprivileged ? RunShellUnprivileged(redirected) : std::system(redirected.c_str());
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
    if (records.empty()) records = folder;
    return RunCommand(ToolCommand(folder, arguments, records), records);
}

// Runs the program in `folder` as RunTool does, as an ordinary user
// (RunShellUnprivileged), who must be able to reach the folder and write to
// `records` (GiveToUnprivilegedUser).
inline Outcome RunToolUnprivileged(const std::filesystem::path& folder,
                                   const std::vector<std::string>& arguments,
                                   std::filesystem::path records = {})
{
    if (records.empty()) records = folder;
    return RunCommand(ToolCommand(folder, arguments, records), records, true);
}

// The shell line that mounts a tmpfs of `size` (as mount's size option takes
// it: bytes, or with k or m) on the folder `mountPoint`; where it can not,
// the script ends there with status 90 and mount's reason.
inline std::string MountTmpfs(const std::filesystem::path& mountPoint, const std::string& size)
{
    return "mount -t tmpfs -o size=" + size + " tmpfs '" + mountPoint.string() + "' || exit 90\n";
}

// Runs the shell script `script` (sh, unset variables refused, kept as
// `records`/namespace.sh) in a mount namespace of its own, so that the small
// disks it mounts (MountTmpfs) change nothing of this machine's mounts and
// end with it, whatever happens: as root in a mount namespace alone, as
// anyone else as root of a user namespace of its own. Its exit status, and
// its output and error text as RunCommand gives them.
inline Outcome RunInMountNamespace(const std::string& script, const std::filesystem::path& records)
{
    const std::filesystem::path file = records / "namespace.sh";
    if (!(std::ofstream(file) << "set -u\n" << script))
        throw std::runtime_error("can not write " + file.string());
    const std::string unshare = RunningAsRoot() ? "unshare -m" : "unshare -rm";
    return RunCommand(unshare + " sh '" + file.string() + "'", records);
}

} // namespace CalibrateTest
