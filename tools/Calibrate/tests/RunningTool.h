// A run of yeno-calibrate started with its output on a pipe, so that a test
// can act at a point of its progress.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "RunTool.h"
#include "TestSupport/TemporaryFolder.h"

extern char** environ;

namespace CalibrateTest {

class RunningTool
{
public:
    // Starts the program in `folder` with `arguments`; its error text goes to
    // `folder`/stderr.txt.
    RunningTool(const std::filesystem::path& folder, const std::vector<std::string>& arguments)
        : folder_(folder)
    {
        const std::string command = ToolCommand(folder, arguments) + " 2> stderr.txt < /dev/null";
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        const int spawned = posix_spawn(&pid_, "/bin/sh", &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        out_ = ends[0];
        if (spawned != 0) throw std::runtime_error("can not start the program");
    }
    ~RunningTool()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;

    // Reads the output until it holds `text`; false when the output ends first.
    bool ReadUntil(const std::string& text)
    {
        while (output_.find(text) == std::string::npos) {
            if (!ReadMore()) return false;
        }
        return true;
    }

    void Interrupt(int signal = SIGINT) const { kill(pid_, signal); }

    // The reader of the output goes, as a closed terminal does.
    void CloseOutput()
    {
        close(out_);
        out_ = -1;
    }

    // Reads the output to its end and waits for the end of the run; the raw
    // wait status.
    int Wait()
    {
        while (ReadMore()) {
        }
        int raw = 0;
        waitpid(pid_, &raw, 0);
        pid_ = -1;
        return raw;
    }

    // Waits for the end; the whole output and the exit status.
    Outcome Finish()
    {
        const int raw = Wait();
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = output_;
        outcome.err = TestSupport::TemporaryFolder::Read((folder_ / "stderr.txt").string());
        return outcome;
    }

private:
    bool ReadMore()
    {
        if (out_ < 0) return false;
        char buffer[4096];
        const ssize_t got = read(out_, buffer, sizeof buffer);
        if (got <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

} // namespace CalibrateTest
