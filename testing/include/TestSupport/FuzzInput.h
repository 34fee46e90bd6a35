#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "TestSupport/TemporaryFolder.h"

namespace TestSupport {

// The folder of the run's own files, which lasts the whole run. A fuzz
// target names its files by their full paths in it and never changes the
// current directory: libFuzzer reads a corpus given by a relative path from
// the folder it was started in, before and between the inputs.
inline const TemporaryFolder& InputFolder()
{
    static const TemporaryFolder folder;
    return folder;
}

// The fuzz input as the contents of one file in InputFolder(), written again
// for every input. Returns the file's full path.
inline const std::wstring& WriteInputFile(const std::string& bytes)
{
    static const std::wstring path = Wide(InputFolder() / "table.txt");
    InputFolder().Write("table.txt", bytes);
    return path;
}

// Runs `read`. A reader's own exception E with one of `codes` is an expected
// outcome; any other code aborts, and any other exception escapes, so that
// the fuzzer reports both as faults.
template <typename E, typename Read>
void ExpectOnlyCodes(std::initializer_list<int> codes, Read read)
{
    try {
        read();
    } catch (const E& e) {
        const int code = static_cast<int>(e.Code());
        for (const int expected : codes) {
            if (code == expected) return;
        }
        std::abort();
    }
}

} // namespace TestSupport
