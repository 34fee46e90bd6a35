// The process-local key state behind GetKeyState, for hosts that drive the
// simulated instruments themselves and for tests. A key reads down when it is
// down here or, while the display is in use, on the display.
#pragma once

namespace YenoPlatform {

// From now on GetKeyState never looks at the display (nor opens it); only the
// state set here counts. Tests call this before anything polls a key.
void UseLocalKeyState();

// Holds a key (or mouse button) down, or releases it.
void SetKeyState(int virtualKey, bool down);

// Presses a key for exactly one read of GetKeyState and releases it. When
// the read before it saw the key down, one read sees it up first, so a
// poller that acts on the change from up to down sees one press per tap.
void TapKey(int virtualKey);

} // namespace YenoPlatform
