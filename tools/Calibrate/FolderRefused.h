#pragma once

#include <stdexcept>

namespace Calibrate {

// A working folder that the run must not use: it holds files of the user's
// that the run would replace, or another run holds it. Nothing was written;
// the message says why and what to do.
class FolderRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace Calibrate
