// The end of a stand-in file maker, alike for every maker: a file of the
// user's in the way is left as it is and named, any other failure is said.
#pragma once

#include <cstdio>
#include <exception>
#include <functional>

#include "CommandLine.h"
#include "Simulation/FileWriting.h"

namespace CommandLine {

// Runs `make`, which writes the maker's files and says what it wrote; the
// exit status: 0 when it did, 2 when a file was in the way (nothing was
// written), 1 when something could not be written.
inline int RunMaker(const Program& program, const std::function<void()>& make)
{
    try {
        make();
    } catch (const Simulation::FileInTheWay& e) {
        std::fprintf(stderr, "%s: %s; nothing was written (--force replaces it)\n", program.name,
                     e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program.name, e.what());
        return 1;
    }
    return 0;
}

} // namespace CommandLine
