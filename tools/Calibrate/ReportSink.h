// Where a run's words go: its progress and report, and what went wrong. A
// progress text that does not end its line leaves it open for the next one.
#pragma once

#include <string>
#include <string_view>

namespace Calibrate {

class ReportSink
{
public:
    virtual ~ReportSink() = default;

    // Progress and the report.
    [[gnu::format(printf, 2, 3)]] void Say(const char* format, ...);
    // A failure, a refusal, records that are not whole.
    [[gnu::format(printf, 2, 3)]] void Complain(const char* format, ...);
    // Ends a progress line that a failure or a Ctrl-C cuts short.
    void EndLine();

    // Why a part of the progress did not arrive (a full disk, a closed
    // terminal or pipe), from the first write that failed; empty when all of
    // it did.
    virtual std::string ProgressLost() = 0;

protected:
    virtual void WriteProgress(std::string_view text) = 0;
    virtual void WriteProblem(std::string_view text) = 0;

private:
    // Whether the last progress text left its line open.
    bool lineOpen_ = false;
};

} // namespace Calibrate
