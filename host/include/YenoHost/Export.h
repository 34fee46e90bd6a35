// Marks the classes and functions that a deliverable shared library
// exports: the host-facing classes and the host types. Everything else in a
// deliverable is hidden.
#pragma once

#define YENO_API __attribute__((visibility("default")))
