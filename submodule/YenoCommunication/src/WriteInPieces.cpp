#include "WriteInPieces.h"

#include <algorithm>

#include "win32/Error.h"

namespace YenoCommunication {

bool WriteInPieces(const std::uint8_t* data, int length, int unit, const PieceWriter& write)
{
    int sent = 0;
    while (sent < length) {
        const DWORD piece = static_cast<DWORD>(std::min(length - sent, unit));
        DWORD written = 0;
        if (!write(data + sent, piece, &written)) return false;
        // A device that takes nothing would have the write repeated for ever.
        if (written == 0 || written > piece) {
            SetLastError(ERROR_IO_DEVICE);
            return false;
        }
        sent += static_cast<int>(written);
    }
    return true;
}

} // namespace YenoCommunication
