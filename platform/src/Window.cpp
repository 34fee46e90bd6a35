/*
 * Maps window handles to the callbacks that take their messages, in one table for the whole
 * process. Registering adds an entry, while posting and broadcasting copy callbacks out under the
 * lock and call them after releasing it.
 */
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "LastError.h"
#include "YenoPlatform/WindowQueue.h"

namespace {

struct WindowTable
{
    std::mutex mutex;
    std::map<HWND, YenoPlatform::WindowQueue> windows;
    std::uintptr_t next = 0x10000;
};

WindowTable& Windows()
{
    static WindowTable table;
    return table;
}

} // namespace

// Takes the callback over and gives back the handle that UnregisterWindow needs later.
HWND YenoPlatform::RegisterWindow(WindowQueue queue)
{
    auto& table = Windows();
    std::lock_guard lock(table.mutex);
    // Handles are never reused, so a post to a window that has gone cannot
    // reach a newer one.
    HWND window = reinterpret_cast<HWND>(table.next);
    table.next += 4;
    table.windows.emplace(window, std::move(queue));
    return window;
}

void YenoPlatform::UnregisterWindow(HWND window)
{
    auto& table = Windows();
    std::lock_guard lock(table.mutex);
    table.windows.erase(window);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    YenoPlatform::WindowQueue queue;
    {
        auto& table = Windows();
        std::lock_guard lock(table.mutex);
        auto found = table.windows.find(window);
        if (found == table.windows.end())
            return YenoPlatform::Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
        // Copied, since the entry may be erased once the lock is released; the callback can thus
        // still run just after its window was unregistered.
        queue = found->second;
    }
    // Queued outside the table's lock: the queue takes its own.
    queue(window, message, wParam, lParam);
    return TRUE;
}

int YenoPlatform::BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::vector<std::pair<HWND, WindowQueue>> targets;
    {
        auto& table = Windows();
        std::lock_guard lock(table.mutex);
        targets.assign(table.windows.begin(), table.windows.end());
    }
    for (auto& [window, queue] : targets) queue(window, message, wParam, lParam);
    // Counts the windows called, 0 when none is registered.
    return static_cast<int>(targets.size());
}
