// The chart's scan as the instrument's events drive it, page by page and
// strip by strip, without the instrument, the printer or a word to the
// person: each event gives the steps that the run takes for it, in order.
#pragma once

#include <atomic>
#include <vector>

namespace Calibrate {

class StripScan
{
public:
    struct Step
    {
        enum class Kind {
            // A page begins: the run makes room for its strips.
            StartPage,
            // The instrument waits for the button to start `strip`.
            PromptStrip,
            // The strip under way ended without a measurement and starts
            // again with its first pass.
            NotTakenAgain,
            // The instrument waits for the first pass of the strip.
            FirstPass,
            // The instrument waits for the second pass.
            SecondPass,
            // The second pass was not taken; the strip starts again.
            SecondPassNotTaken,
            // The measurement has `rows` patches, not a strip's.
            WrongPatchCount,
            // The strip check refused the measurement.
            RefusedByCheck,
            // The measurement is the strip's: the run keeps it.
            Take,
            // Every strip of `page` is taken: the run hands the page over.
            HandOverPage,
            // The last page was handed over: the run stops the scan and
            // goes on to the colour ID.
            ChartDone,
            // The run presses the instrument's button (offline, where nobody
            // is at the instrument).
            Press
        };
        Kind kind;
        int page = 0;
        int strip = 0;
        int rows = 0;

        bool operator==(const Step&) const = default;
    };
    using Steps = std::vector<Step>;

    // How a measurement of a strip reads.
    enum class Reading { Whole, WrongPatchCount, RefusedByCheck };

    // What a press of the instrument's button starts now.
    enum class Press {
        // Nothing: the run does not wait for the instrument, or the
        // instrument is between two of its events.
        Nothing,
        TheStrip,
        TheFirstPass,
        TheSecondPass
    };

    // The first page's first strip.
    Steps Start();
    // The instrument waits for a pass: the first (`isRight`) or the second.
    Steps LedOn(bool isRight);
    // A pass ended, taken or not.
    Steps LedOff();
    // The instrument measured the strip; `rows` is the number of its
    // patches.
    Steps Measured(Reading reading, int rows);
    // The scan ends where it stands: events that follow change nothing.
    void Stop();

    // From Start to Stop; read by other threads too.
    bool Scanning() const { return scanning_.load(); }
    int Page() const { return page_; }
    // From 0.
    int Strip() const { return strip_; }
    Press NextPress() const;

private:
    // Where the strip under the instrument stands, from the events of its
    // two passes.
    enum class Pass { Idle, First, FirstEnded, Second, Taken, Refused };

    Steps StartPage();
    Steps PromptStrip();
    Steps NextStrip();

    std::atomic<bool> scanning_{false};
    int page_ = 0;
    int strip_ = 0;
    Pass pass_ = Pass::Idle;
};

} // namespace Calibrate
