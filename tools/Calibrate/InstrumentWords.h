#pragma once

namespace Calibrate {

// How the run speaks of the instrument and works it: the simulated one,
// whose button the program presses, or one with a person at it.
struct InstrumentWords
{
    const char* calibrating;
    // After a page's heading.
    const char* pageNote;
    // After a strip's number.
    const char* prompt;
    const char* firstPass;
    const char* secondPass;
    bool programPresses;
};

} // namespace Calibrate
