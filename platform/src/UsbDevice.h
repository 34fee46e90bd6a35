// Handles for USB paths: a hub (served by the hub requests) or a printer
// (its usblp node, read, written and asked for its device ID).
#pragma once

#include "win32/Types.h"

namespace YenoPlatform {

// Opens the layer's USB path; the hub through sysfs, a printer interface or
// a USB device with a printer interface through /dev/usb/lpN under the
// device root. Nothing is ever created there, and a node that is no
// character device is refused.
HANDLE OpenUsbPath(LPCWSTR path, DWORD desiredAccess, DWORD creationDisposition);

} // namespace YenoPlatform
