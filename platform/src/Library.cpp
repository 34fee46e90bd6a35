// LoadLibraryW, GetProcAddress and FreeLibrary over the dynamic loader.
#include <string>

#include <dlfcn.h>

#include "LastError.h"
#include "LoaderError.h"
#include "PathText.h"
#include "YenoPlatform/NativePath.h"
#include "win32/Library.h"

namespace {

// The loader's description of this thread's last failure and the code it
// was reported under, for FormatMessageA.
thread_local DWORD loaderErrorCode = ERROR_SUCCESS;
thread_local std::string loaderErrorText;

void FailWithLoaderText(DWORD code, const char* fallback)
{
    const char* detail = dlerror();
    loaderErrorCode = code;
    loaderErrorText = fallback;
    if (detail != nullptr) {
        loaderErrorText += " (";
        loaderErrorText += detail;
        loaderErrorText += ")";
    }
    loaderErrorText += ".\r\n";
    SetLastError(code);
}

bool EndsWithDll(const std::wstring& name)
{
    if (name.size() < 4) return false;
    const std::wstring tail = name.substr(name.size() - 4);
    return tail[0] == L'.' && (tail[1] == L'd' || tail[1] == L'D') &&
           (tail[2] == L'l' || tail[2] == L'L') && (tail[3] == L'l' || tail[3] == L'L');
}

} // namespace

const char* YenoPlatform::LoaderErrorText(DWORD code)
{
    if (code != loaderErrorCode || loaderErrorText.empty()) return nullptr;
    return loaderErrorText.c_str();
}

HMODULE LoadLibraryW(LPCWSTR fileName)
{
    if (fileName == nullptr || *fileName == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::wstring name = YenoPlatform::FullPathOf(fileName);
    if (name.empty()) return nullptr;
    if (EndsWithDll(name)) name.replace(name.size() - 4, 4, L".so");
    // Windows binds every import when it loads a library, so do we.
    void* module = dlopen(YenoPlatform::NativePath(name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        FailWithLoaderText(ERROR_MOD_NOT_FOUND, "The module could not be loaded");
        return nullptr;
    }
    return module;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (module == nullptr || procName == nullptr) {
        SetLastError(module == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(module, procName);
    if (symbol == nullptr) {
        FailWithLoaderText(ERROR_PROC_NOT_FOUND, "The procedure could not be found in the module");
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    if (module == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (dlclose(module) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
