#include <array>
#include <deque>
#include <mutex>

#include <dlfcn.h>

#include "YenoPlatform/KeyState.h"
#include "win32/Input.h"

namespace {

// The few Xlib calls we need, declared by their documented C forms. The
// library is loaded at run time so that a machine without it still runs.
using XDisplay = void;
using XWindow = unsigned long;
using XOpenDisplayFunction = XDisplay* (*)(const char* name);
using XCloseDisplayFunction = int (*)(XDisplay* display);
using XDefaultRootWindowFunction = XWindow (*)(XDisplay* display);
using XQueryKeymapFunction = int (*)(XDisplay* display, char keys[32]);
using XKeysymToKeycodeFunction = unsigned char (*)(XDisplay* display, unsigned long keysym);
using XQueryPointerFunction = int (*)(XDisplay* display, XWindow window, XWindow* root,
                                      XWindow* child, int* rootX, int* rootY, int* windowX,
                                      int* windowY, unsigned int* mask);

constexpr unsigned long KeysymDown = 0xFF54;
constexpr unsigned int Button3Mask = 1u << 10;

class Display
{
public:
    // Loads the library and opens the display named by DISPLAY; false when
    // either is not there.
    bool Open()
    {
        library_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr) return false;
        const bool bound =
            Bind(open_, "XOpenDisplay") && Bind(close_, "XCloseDisplay") &&
            Bind(rootWindow_, "XDefaultRootWindow") && Bind(queryKeymap_, "XQueryKeymap") &&
            Bind(keysymToKeycode_, "XKeysymToKeycode") && Bind(queryPointer_, "XQueryPointer");
        if (bound) display_ = open_(nullptr);
        if (display_ == nullptr) {
            dlclose(library_);
            library_ = nullptr;
            return false;
        }
        downKeycode_ = keysymToKeycode_(display_, KeysymDown);
        return true;
    }

    void Close()
    {
        if (display_ != nullptr) close_(display_);
        if (library_ != nullptr) dlclose(library_);
        display_ = nullptr;
        library_ = nullptr;
    }

    bool IsDown(int virtualKey)
    {
        switch (virtualKey) {
        case VK_RBUTTON: {
            XWindow root = 0;
            XWindow child = 0;
            int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
            unsigned int mask = 0;
            const int onScreen = queryPointer_(display_, rootWindow_(display_), &root, &child,
                                               &rootX, &rootY, &windowX, &windowY, &mask);
            return onScreen != 0 && (mask & Button3Mask) != 0;
        }
        case VK_DOWN: {
            if (downKeycode_ == 0) return false;
            char keys[32] = {};
            queryKeymap_(display_, keys);
            return (keys[downKeycode_ / 8] & (1 << (downKeycode_ % 8))) != 0;
        }
        default:
            return false;
        }
    }

private:
    template <typename F> bool Bind(F& function, const char* name)
    {
        function = reinterpret_cast<F>(dlsym(library_, name));
        return function != nullptr;
    }

    void* library_ = nullptr;
    XDisplay* display_ = nullptr;
    unsigned char downKeycode_ = 0;
    XOpenDisplayFunction open_ = nullptr;
    XCloseDisplayFunction close_ = nullptr;
    XDefaultRootWindowFunction rootWindow_ = nullptr;
    XQueryKeymapFunction queryKeymap_ = nullptr;
    XKeysymToKeycodeFunction keysymToKeycode_ = nullptr;
    XQueryPointerFunction queryPointer_ = nullptr;
};

struct LocalKey
{
    bool held = false;
    // Reads still owed to taps, oldest first; when empty a read gives `held`.
    std::deque<bool> pending;
    bool lastRead = false;
};

// Pollers of the simulated instruments read keys until the process ends, so
// the state is never destroyed: no static destructor may run under them.
// Every Xlib call is made under the mutex, which serialises the display
// between the threads that poll.
struct KeyState
{
    std::mutex mutex;
    enum class Source { Untried, Display, LocalOnly } source = Source::Untried;
    Display display;
    std::array<LocalKey, 256> keys;
};

KeyState& State()
{
    static KeyState* state = new KeyState;
    return *state;
}

LocalKey* KeyOf(KeyState& state, int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= static_cast<int>(state.keys.size())) return nullptr;
    return &state.keys[static_cast<std::size_t>(virtualKey)];
}

} // namespace

void YenoPlatform::UseLocalKeyState()
{
    KeyState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.source == KeyState::Source::Display) state.display.Close();
    state.source = KeyState::Source::LocalOnly;
}

void YenoPlatform::SetKeyState(int virtualKey, bool down)
{
    KeyState& state = State();
    std::lock_guard lock(state.mutex);
    if (LocalKey* key = KeyOf(state, virtualKey)) key->held = down;
}

void YenoPlatform::TapKey(int virtualKey)
{
    KeyState& state = State();
    std::lock_guard lock(state.mutex);
    LocalKey* key = KeyOf(state, virtualKey);
    if (key == nullptr) return;
    const bool before = key->pending.empty() ? key->lastRead : key->pending.back();
    if (before) key->pending.push_back(false);
    key->pending.push_back(true);
}

SHORT GetKeyState(int virtualKey)
{
    KeyState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.source == KeyState::Source::Untried) {
        state.source =
            state.display.Open() ? KeyState::Source::Display : KeyState::Source::LocalOnly;
    }
    bool down = false;
    if (LocalKey* key = KeyOf(state, virtualKey)) {
        if (!key->pending.empty()) {
            down = key->pending.front();
            key->pending.pop_front();
        } else {
            down = key->held;
        }
        key->lastRead = down;
    }
    if (!down && state.source == KeyState::Source::Display) down = state.display.IsDown(virtualKey);
    return down ? static_cast<SHORT>(0x8000) : 0;
}
