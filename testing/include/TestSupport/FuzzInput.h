#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "TestSupport/TemporaryFolder.h"

namespace TestSupport {

// The fuzz input as the contents of one file, written again for every
// input, in a folder that lasts the whole run. Returns the file's path.
inline const std::wstring& WriteInputFile(const std::string& bytes)
{
    static const TemporaryFolder folder;
    static const std::wstring path = Wide(folder / "table.txt");
    folder.Write("table.txt", bytes);
    return path;
}

// Runs `read`. A reader's own exception E with one of `codes` is an expected
// outcome; any other code aborts, and any other exception escapes, so that
// the fuzzer reports both as faults.
template <typename E, typename Read> void ExpectOnlyCodes(std::initializer_list<int> codes, Read read)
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
