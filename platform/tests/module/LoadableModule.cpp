// A small shared library that the loader tests load and bind.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int LoadableModuleAnswer()
{
    return 42;
}

// Calls into the C library, which makes that library one of the module's
// dependencies: its names are found through the module's handle by the
// loader, but are not the module's own exports.
extern "C" __attribute__((visibility("default"))) long LoadableModuleParse(const char* text)
{
    return std::strtol(text, nullptr, 10);
}
