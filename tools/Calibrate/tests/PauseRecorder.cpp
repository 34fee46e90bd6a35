// Preloaded into yeno-calibrate by the test of the real road: every pause
// the run asks for (the printer's waits, the nozzle check's 5 s, the
// instrument's second after each pass) is written, one number of
// milliseconds a line, to the file that YENO_PAUSE_LOG names, and not
// waited. The run then takes only as long as its work, the test sees the
// pauses that were asked for, and the program itself has no option for it.
// The library links libYenoCommonCLI.so, so it sets the one sleep seam of
// the process.
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "YenoPlatform/PlatformControl.h"

namespace {

struct PauseRecorder
{
    PauseRecorder()
    {
        const char* path = std::getenv("YENO_PAUSE_LOG");
        if (path == nullptr) return;
        std::FILE* file = std::fopen(path, "w");
        if (file == nullptr) {
            std::fprintf(stderr, "pause recorder: can not write %s\n", path);
            std::abort();
        }
        // Neither goes: threads may still pause while the process ends.
        auto* mutex = new std::mutex;
        YenoPlatform::SetSleepFunction([file, mutex](DWORD milliseconds) {
            std::lock_guard lock(*mutex);
            std::fprintf(file, "%lu\n", static_cast<unsigned long>(milliseconds));
            std::fflush(file);
        });
    }
} recorder;

} // namespace
