// The layer's own side of windows: whoever runs a user-interface thread
// (the host's application object) registers each top-level window with the
// function that queues a message on that thread. PostMessageW and the
// device-change broadcast deliver through it.
#pragma once

#include <functional>

#include "win32/Window.h"

namespace YenoPlatform {

// Called on the posting thread; it must only queue the message.
using WindowQueue = std::function<void(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

// A new window handle whose messages go to `queue`.
HWND RegisterWindow(WindowQueue queue);
// After this, posts to the window fail; a post already running may finish.
void UnregisterWindow(HWND window);

// Posts the message to every registered window, as the system does with
// WM_DEVICECHANGE; returns the number of windows it reached.
int BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace YenoPlatform
