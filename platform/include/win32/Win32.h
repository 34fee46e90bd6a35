// Everything the system's code uses of the Win32 interface. The layer's own
// calls (YenoPlatform/) are not part of it: include them where they are used.
#pragma once

#include "win32/Com.h"
#include "win32/Error.h"
#include "win32/File.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Library.h"
#include "win32/Path.h"
#include "win32/Profile.h"
#include "win32/SetupApi.h"
#include "win32/Shell.h"
#include "win32/StdIo.h"
#include "win32/Synch.h"
#include "win32/System.h"
#include "win32/Text.h"
#include "win32/Time.h"
#include "win32/Types.h"
#include "win32/Usb.h"
#include "win32/Window.h"
