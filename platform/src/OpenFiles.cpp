#include "OpenFiles.h"

#include <map>
#include <mutex>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace YenoPlatform {
namespace {

struct OpenFile
{
    int count = 0;
    bool deleteOnClose = false;
    std::string path;
};

struct OpenFiles
{
    std::mutex mutex;
    std::map<std::pair<dev_t, ino_t>, OpenFile> files;
};

OpenFiles& Registry()
{
    static OpenFiles* registry = new OpenFiles; // outlives static destructors
    return *registry;
}

} // namespace

void NoteOpen(dev_t device, ino_t inode, bool deleteOnClose, const std::string& nativePath)
{
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto& file = registry.files[{device, inode}];
    ++file.count;
    if (deleteOnClose) {
        file.deleteOnClose = true;
        file.path = nativePath;
    }
}

void NoteClose(dev_t device, ino_t inode)
{
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.files.find({device, inode});
    if (found == registry.files.end() || --found->second.count > 0) return;
    if (found->second.deleteOnClose) {
        // Only the file that was opened: the name may have been reused.
        struct stat status;
        if (lstat(found->second.path.c_str(), &status) == 0 && status.st_dev == device &&
            status.st_ino == inode) {
            unlink(found->second.path.c_str());
        }
    }
    registry.files.erase(found);
}

} // namespace YenoPlatform
