// A small shared library that the loader tests load and bind.
extern "C" __attribute__((visibility("default"))) int LoadableModuleAnswer() { return 42; }
