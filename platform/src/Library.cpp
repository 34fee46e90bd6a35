// LoadLibraryW, GetProcAddress and FreeLibrary over the dynamic loader.
#include <map>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <link.h>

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

void FailWithLoaderText(DWORD code, const char* fallback, const char* detail = dlerror())
{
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

// The handles that LoadLibraryW has handed out, with the loads each still
// owes a FreeLibrary. Only those are given to dlclose: any other pointer may
// be another owner's reference or no handle at all. Never destroyed, since a
// library may be released while the process's statics go.
struct Loads
{
    std::mutex mutex;
    std::map<void*, unsigned long> owed;
};

Loads& LoadsMade()
{
    static Loads* loads = new Loads;
    return *loads;
}

// True when `symbol` lies in the library of `module` itself. A lookup
// through a handle also searches the library's dependencies, which Windows
// never does: a library that lacks an export would otherwise bind a
// namesake from, say, the C library.
bool IsOwnExport(void* module, const void* symbol)
{
    link_map* own = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &own) != 0 || own == nullptr) return false;
    Dl_info info{};
    link_map* definer = nullptr;
    if (dladdr1(symbol, &info, reinterpret_cast<void**>(&definer), RTLD_DL_LINKMAP) == 0) {
        return false;
    }
    return definer == own;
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
    Loads& loads = LoadsMade();
    std::lock_guard lock(loads.mutex);
    ++loads.owed[module];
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
    if (!IsOwnExport(module, symbol)) {
        const std::string detail = std::string(procName) + " is not an export of the module itself";
        FailWithLoaderText(ERROR_PROC_NOT_FOUND, "The procedure could not be found in the module",
                           detail.c_str());
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    {
        Loads& loads = LoadsMade();
        std::lock_guard lock(loads.mutex);
        const auto found = loads.owed.find(module);
        if (found == loads.owed.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (--found->second == 0) loads.owed.erase(found);
    }
    // Outside the lock: unloading runs the library's destructors, which may
    // load or release libraries themselves.
    if (dlclose(module) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
