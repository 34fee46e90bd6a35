#include "StatusReply.h"

#include <cstddef>

namespace YenoCommunication {

bool StatusPayloadSaysReady(const std::vector<std::uint8_t>& payload)
{
    if (payload.size() < 2) return false;
    const std::size_t fieldAreaLength = payload[0] | (payload[1] << 8);
    if (fieldAreaLength == 0) return false;

    // p counts from the start of the field area, which begins at offset 2.
    std::size_t p = 0;
    while (p < fieldAreaLength) {
        if (p + 4 > payload.size()) return false;
        const std::uint8_t type = payload[p + 2];
        const std::uint8_t length = payload[p + 3];
        if (type == 1 && length == 1) {
            if (p + 5 > payload.size()) return false;
            return payload[p + 4] == 4;
        }
        p += 2 + length;
    }
    return false;
}

} // namespace YenoCommunication
