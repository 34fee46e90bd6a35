#pragma once

#include <mutex>
#include <vector>

#include "YenoPlatform/PlatformControl.h"
#include "win32/Text.h"

namespace TestSupport {

// Sets CP_ACP for the life of the object and puts the previous one back.
class ScopedAnsiCodePage
{
public:
    explicit ScopedAnsiCodePage(UINT codePage) : previous_(GetACP())
    {
        ok_ = YenoPlatform::SetAnsiCodePage(codePage) != FALSE;
    }
    ~ScopedAnsiCodePage() { YenoPlatform::SetAnsiCodePage(previous_); }
    bool Ok() const { return ok_; }

private:
    UINT previous_;
    bool ok_;
};

// Records the pauses asked of Sleep instead of waiting.
class RecordedSleeps
{
public:
    RecordedSleeps()
    {
        previous_ = YenoPlatform::SetSleepFunction([this](DWORD milliseconds) {
            std::lock_guard lock(mutex_);
            pauses_.push_back(milliseconds);
        });
    }
    ~RecordedSleeps() { YenoPlatform::SetSleepFunction(previous_); }

    std::vector<DWORD> Pauses() const
    {
        std::lock_guard lock(mutex_);
        return pauses_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<DWORD> pauses_;
    YenoPlatform::SleepFunction previous_;
};

} // namespace TestSupport
