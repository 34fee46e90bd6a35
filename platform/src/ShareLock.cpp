#include "ShareLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win32/Error.h"

namespace YenoPlatform {
namespace {

// Share modes are byte-range locks (open file description locks, so two
// opens in one process keep each other out as two processes do) on six
// bytes far beyond any data the system writes: one byte per right an open
// holds and one per right it refuses to share.
constexpr off_t ShareLockBase = static_cast<off_t>(0x7FFFFFFF00000000LL);
enum ShareSlot : off_t {
    HoldsRead,
    HoldsWrite,
    HoldsDelete,
    DeniesRead,
    DeniesWrite,
    DeniesDelete
};

enum class SlotState { Free, Taken, Unsupported };

struct flock SlotLock(short type, ShareSlot slot)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = ShareLockBase + slot;
    lock.l_len = 1;
    return lock;
}

// Any lock on the slot, read locks included, is seen by asking for a write
// lock; holding a slot takes a read lock, which other holders share.
SlotState StateOf(int descriptor, ShareSlot slot)
{
    struct flock lock = SlotLock(F_WRLCK, slot);
    if (fcntl(descriptor, F_OFD_GETLK, &lock) != 0) return SlotState::Unsupported;
    return lock.l_type == F_UNLCK ? SlotState::Free : SlotState::Taken;
}

bool TakeSlot(int descriptor, ShareSlot slot)
{
    struct flock lock = SlotLock(F_RDLCK, slot);
    return fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

} // namespace

// The test and the taking run under an exclusive flock (which does not
// touch the fcntl locks), so two opens cannot both pass the test before
// either takes its locks.
DWORD AcquireShare(int descriptor, FileRights access, FileRights share)
{
    while (flock(descriptor, LOCK_EX) != 0) {
        if (errno != EINTR) return ERROR_SUCCESS;
    }
    struct Rule
    {
        bool applies;
        ShareSlot conflicting;
    };
    const Rule rules[] = {
        {access.read, DeniesRead}, {access.write, DeniesWrite}, {access.remove, DeniesDelete},
        {!share.read, HoldsRead},  {!share.write, HoldsWrite},  {!share.remove, HoldsDelete},
    };
    DWORD result = ERROR_SUCCESS;
    bool supported = true;
    for (const auto& rule : rules) {
        if (!rule.applies) continue;
        const SlotState state = StateOf(descriptor, rule.conflicting);
        if (state == SlotState::Unsupported) {
            supported = false;
            break;
        }
        if (state == SlotState::Taken) {
            result = ERROR_SHARING_VIOLATION;
            break;
        }
    }
    if (supported && result == ERROR_SUCCESS) {
        const Rule holds[] = {
            {access.read, HoldsRead},  {access.write, HoldsWrite},  {access.remove, HoldsDelete},
            {!share.read, DeniesRead}, {!share.write, DeniesWrite}, {!share.remove, DeniesDelete},
        };
        for (const auto& hold : holds) {
            if (hold.applies && !TakeSlot(descriptor, hold.conflicting)) break;
        }
    }
    flock(descriptor, LOCK_UN);
    return result;
}

DWORD CheckSharing(const std::string& nativePath, FileRights access)
{
    struct stat status;
    if (lstat(nativePath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return ERROR_SUCCESS;
    const int descriptor = open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (descriptor < 0) return ERROR_SUCCESS; // nothing to test against
    // The locks taken here go with the descriptor.
    const DWORD error = AcquireShare(descriptor, access, FileRights{true, true, true});
    close(descriptor);
    return error;
}

} // namespace YenoPlatform
