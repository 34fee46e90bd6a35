// The files this process holds open, counted per file, so that
// delete-on-close removes the name at the last close, as Windows does.
#pragma once

#include <string>

#include <sys/types.h>

namespace YenoPlatform {

// One more open of the file (device, inode), found at `nativePath`; an
// open with delete-on-close marks the file for removal at the last close.
void NoteOpen(dev_t device, ino_t inode, bool deleteOnClose, const std::string& nativePath);

// One open fewer; at the last close of a marked file its name is removed,
// if the name still stands for that file.
void NoteClose(dev_t device, ino_t inode);

} // namespace YenoPlatform
