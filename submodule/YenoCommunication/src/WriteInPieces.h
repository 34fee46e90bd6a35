#pragma once

#include <cstddef>
#include <functional>

#include "win32/Types.h"

namespace YenoCommunication {

// One write to the device of `length` bytes starting `offset` bytes into the
// data: FALSE on failure, else the count taken.
using PieceWriter = std::function<BOOL(std::size_t offset, DWORD length, DWORD* written)>;

// Writes `length` bytes in pieces of at most `unit`, each continuing where
// the previous one's reported count ends. The length is not bounded by int,
// so a print file of 2 GiB or more goes out whole. False when a write fails
// or reports no byte (or more than it was given) taken; the last error then
// tells why.
bool WriteInPieces(std::size_t length, DWORD unit, const PieceWriter& write);

} // namespace YenoCommunication
