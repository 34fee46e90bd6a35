// The COM objects the layer makes.
#pragma once

#include "win32/Shell.h"

namespace YenoPlatform {

// A new file-operation object with one reference.
IFileOperation* NewFileOperation();

} // namespace YenoPlatform
