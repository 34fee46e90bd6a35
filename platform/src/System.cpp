#include <cwchar>
#include <string>
#include <vector>

#include <unistd.h>

#include "LastError.h"
#include "win32/NativePath.h"
#include "win32/System.h"

using YenoPlatform::Fail;
using YenoPlatform::FailFromErrno;

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    if (module != nullptr) return Fail(ERROR_INVALID_HANDLE, 0u);
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, 0u);
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return FailFromErrno(0u);
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::wstring path = YenoPlatform::WidePath(std::string(buffer.begin(), buffer.end()));
    if (size == 0) return Fail(ERROR_INSUFFICIENT_BUFFER, 0u);
    if (path.size() + 1 > size) {
        std::wmemcpy(fileName, path.c_str(), size - 1);
        fileName[size - 1] = L'\0';
        return Fail(ERROR_INSUFFICIENT_BUFFER, size);
    }
    std::wmemcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
