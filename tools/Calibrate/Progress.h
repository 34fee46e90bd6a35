// The run's progress on standard output, said on the user-interface thread
// only: a text that does not end its line leaves it open for the next one.
#pragma once

#include <filesystem>
#include <string>

namespace Calibrate {

[[gnu::format(printf, 1, 2)]] void Say(const char* format, ...);

// Ends a progress line that a failure or a Ctrl-C cuts short.
void EndLine();

// Why a part of what was said did not reach standard output (a full disk, a
// closed terminal or pipe), from the first write that failed; empty when
// all of it went out.
std::string StandardOutputFailure();

// A path as the run names it to the user: absolute, without "." and "..".
std::string AbsolutePath(const std::filesystem::path& path);

} // namespace Calibrate
