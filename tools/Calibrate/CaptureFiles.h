#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Calibrate {

// The simulated printer's timed capture files in `folder`, oldest first:
// "YYYY-MM-DD-hh-mm-ss_<printer>_ReceiveCommand.bin" by their second, and
// within a second the numbered ones that followed
// ("..._<printer>-2_ReceiveCommand.bin", -3, ...) by their number.
std::vector<std::filesystem::path> CaptureFilesInOrder(const std::filesystem::path& folder);

// The capture files that one run made, each with the printer operation that
// made it. Each operation of the simulated printer makes a capture of its
// own, so the run records, after each operation, the captures that came.
class RunCaptures
{
public:
    struct Capture
    {
        std::filesystem::path path;
        // "the nozzle check", "chart sheet 1", ...
        std::string operation;
    };

    // The captures in `folder` now are not the run's.
    void Start(const std::filesystem::path& folder);
    // The captures that came since the last call were made by `operation`.
    void Record(const std::string& operation);
    // In the order of the run's operations.
    const std::vector<Capture>& Captures() const { return captures_; }
    // For a numbered capture, the words that say why it carries a number:
    // which captures took the names of its second before it. Empty for one
    // without.
    std::string NumberNote(const std::filesystem::path& capture) const;

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> before_;
    std::vector<Capture> captures_;
};

} // namespace Calibrate
