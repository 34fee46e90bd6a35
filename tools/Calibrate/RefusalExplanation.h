#pragma once

#include <string>

#include "YenoCommonNative/Exception.h"

namespace Calibrate {

// What a refused writing of the colour ID means, from the native exception
// alone: its function, line and code tell the side. The model refuses
// before anything goes to the printer's flash; the printer's side of the
// writing may have written part of it. Offline the printer is a capture
// file in the working folder.
std::string RefusalExplanation(const YenoCommonNative::Exception& refusal, bool offline);

} // namespace Calibrate
