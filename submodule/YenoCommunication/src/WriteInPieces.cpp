#include "WriteInPieces.h"

#include <algorithm>

#include "win32/Error.h"

namespace YenoCommunication {

bool WriteInPieces(std::size_t length, DWORD unit, const PieceWriter& write)
{
    std::size_t sent = 0;
    while (sent < length) {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(length - sent, unit));
        DWORD written = 0;
        if (!write(sent, piece, &written)) return false;
        // A device that takes nothing would have the write repeated for ever.
        if (written == 0 || written > piece) {
            SetLastError(ERROR_IO_DEVICE);
            return false;
        }
        sent += written;
    }
    return true;
}

} // namespace YenoCommunication
