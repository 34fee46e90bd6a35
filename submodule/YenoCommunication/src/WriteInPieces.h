#pragma once

#include <cstdint>
#include <functional>

#include "win32/Types.h"

namespace YenoCommunication {

// One write to the device: FALSE on failure, else the count taken.
using PieceWriter = std::function<BOOL(const std::uint8_t* data, DWORD length, DWORD* written)>;

// Writes `length` bytes in pieces of at most `unit`, each continuing where
// the previous one's reported count ends. False when a write fails or
// reports no byte (or more than it was given) taken; the last error then
// tells why.
bool WriteInPieces(const std::uint8_t* data, int length, int unit, const PieceWriter& write);

} // namespace YenoCommunication
