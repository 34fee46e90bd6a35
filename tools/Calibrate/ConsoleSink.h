#pragma once

#include "ReportSink.h"

namespace Calibrate {

// The program's report: progress on standard output, flushed at once, what
// went wrong on standard error. A failed write to standard output is noted,
// not thrown: the run goes on and its end says what was lost.
class ConsoleSink : public ReportSink
{
public:
    std::string ProgressLost() override;

protected:
    void WriteProgress(std::string_view text) override;
    void WriteProblem(std::string_view text) override;

private:
    void NoteOutputFailure();

    // The error of the first write to standard output that failed, or 0.
    int outputError_ = 0;
};

} // namespace Calibrate
