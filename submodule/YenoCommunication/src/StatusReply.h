#pragma once

#include <cstdint>
#include <vector>

namespace YenoCommunication {

// The header of the printer's status replies.
inline constexpr std::uint8_t StatusReplyHeader[] = {'@', 'B', 'D', 'C',  ' ',
                                                     'S', 'T', '2', '\r', '\n'};
inline constexpr int StatusReplyHeaderLength = 10;

// Whether a status payload (little-endian field-area length, then fields of
// type, length and data) holds the field of type 1, length 1 with value 4.
// The walk stops at the end of the payload, whatever the length says.
bool StatusPayloadSaysReady(const std::vector<std::uint8_t>& payload);

} // namespace YenoCommunication
