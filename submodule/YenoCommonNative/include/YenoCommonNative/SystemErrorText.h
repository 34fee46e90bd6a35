#pragma once

#include "win32/Types.h"

namespace YenoCommonNative {

// The system text of one Win32 error or HRESULT, held in the buffer the
// system allocated and freed with it.
class SystemErrorText
{
public:
    explicit SystemErrorText(DWORD code);
    ~SystemErrorText();
    SystemErrorText(const SystemErrorText&) = delete;
    SystemErrorText& operator=(const SystemErrorText&) = delete;

    // The text, or the empty text when the system has none for the code.
    const char* Text() const;

private:
    char* text_ = nullptr;
};

} // namespace YenoCommonNative
