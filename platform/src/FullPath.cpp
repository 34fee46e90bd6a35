// Full paths, the current directory and temporary file names.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileObject.h"
#include "LastError.h"
#include "PathText.h"
#include "YenoPlatform/NativePath.h"
#include "win32/File.h"

using YenoPlatform::Fail;
using YenoPlatform::FailFromErrno;
using YenoPlatform::FullPathOf;

std::wstring YenoPlatform::CurrentDirectory()
{
    std::vector<char> buffer(256);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) return WidePath(buffer.data());
        if (errno != ERANGE) return FailFromErrno(std::wstring());
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::wstring> YenoPlatform::PathComponents(const std::wstring& path)
{
    std::vector<std::wstring> components;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find(L'/', start);
        if (end == std::wstring::npos) end = path.size();
        if (end > start) components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

std::wstring YenoPlatform::CanonicalPath(const std::wstring& path)
{
    if (path.empty()) return {};
    const bool absolute = path[0] == L'/';
    std::vector<std::wstring> kept;
    for (auto& component : PathComponents(path)) {
        if (component == L".") continue;
        if (component == L".." && !kept.empty() && kept.back() != L"..") {
            kept.pop_back();
        } else if (component != L".." || !absolute) {
            kept.push_back(std::move(component));
        }
    }
    std::wstring result = absolute ? L"/" : L"";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) result += L'/';
        result += kept[i];
    }
    if (!kept.empty() && path.back() == L'/') result += L'/';
    return result;
}

std::wstring YenoPlatform::FullPathOf(const std::wstring& path)
{
    if (!path.empty() && path[0] == L'/') return CanonicalPath(path);
    const std::wstring current = CurrentDirectory();
    if (current.empty()) return {};
    return CanonicalPath(current + L"/" + path);
}

namespace {

// Copies text into a caller's buffer the Win32 way: the length without the
// terminator when it fits, else the size needed with the terminator.
DWORD CopyOut(const std::wstring& text, DWORD bufferLength, LPWSTR buffer)
{
    if (buffer == nullptr || text.size() + 1 > bufferLength) {
        return static_cast<DWORD>(text.size() + 1);
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// The first number GetTempFileNameW tries; each call moves on, so that
// names made one after the other rarely meet.
unsigned NextUniqueStart()
{
    static std::atomic<unsigned> next{std::random_device{}() ^ static_cast<unsigned>(getpid())};
    return next.fetch_add(1);
}

std::wstring TempName(const std::wstring& folder, const std::wstring& prefix, unsigned unique)
{
    wchar_t hex[8];
    std::swprintf(hex, 8, L"%X", unique);
    return folder + prefix + hex + L".TMP";
}

} // namespace

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart)
{
    if (filePart != nullptr) *filePart = nullptr;
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, 0u);
    if (fileName[0] == L'\0') return Fail(ERROR_INVALID_NAME, 0u);
    const std::wstring full = FullPathOf(fileName);
    if (full.empty()) return 0;
    const DWORD result = CopyOut(full, bufferLength, buffer);
    if (result == full.size() && filePart != nullptr && full.back() != L'/') {
        *filePart = buffer + full.find_last_of(L'/') + 1;
    }
    return result;
}

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer)
{
    const std::wstring current = YenoPlatform::CurrentDirectory();
    if (current.empty()) return 0;
    return CopyOut(current, bufferLength, buffer);
}

BOOL SetCurrentDirectoryW(LPCWSTR pathName)
{
    if (pathName == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const std::string path = YenoPlatform::NativePath(pathName);
    if (path.empty()) return Fail(ERROR_INVALID_NAME, FALSE);
    if (chdir(path.c_str()) == 0) return TRUE;
    const int cause = errno;
    struct stat status;
    if (cause == ENOTDIR && stat(path.c_str(), &status) == 0) return Fail(ERROR_DIRECTORY, FALSE);
    if (cause == ENOENT) return Fail(YenoPlatform::MissingNameError(path), FALSE);
    return Fail(YenoPlatform::Win32ErrorFromErrno(cause), FALSE);
}

DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer)
{
    constexpr wchar_t roots[] = L"/\0"; // "/", its NUL, and the NUL that ends the list
    constexpr DWORD length = 2;
    if (buffer == nullptr || bufferLength < length + 1) return length + 1;
    std::wmemcpy(buffer, roots, length + 1);
    return length;
}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer)
{
    const char* variable = std::getenv("TMPDIR");
    const std::wstring folder =
        (variable != nullptr && variable[0] != '\0') ? YenoPlatform::WidePath(variable) : L"/tmp";
    std::wstring full = FullPathOf(folder);
    if (full.empty()) return 0;
    if (full.back() != L'/') full += L'/';
    return CopyOut(full, bufferLength, buffer);
}

UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName)
{
    if (pathName == nullptr || tempFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, 0u);
    std::wstring folder = pathName;
    if (!folder.empty() && folder.back() != L'/') folder += L'/';
    const std::wstring prefix =
        prefixString != nullptr ? std::wstring(prefixString).substr(0, 3) : std::wstring();
    // Room for four hexadecimal digits, ".TMP" and the terminator.
    if (folder.size() + prefix.size() + 4 + 4 + 1 > MAX_PATH) {
        return Fail(ERROR_FILENAME_EXCED_RANGE, 0u);
    }
    if (unique != 0) {
        const std::wstring name = TempName(folder, prefix, unique & 0xFFFFu);
        std::wmemcpy(tempFileName, name.c_str(), name.size() + 1);
        return unique & 0xFFFFu;
    }
    const unsigned start = NextUniqueStart();
    for (unsigned attempt = 0; attempt < 0xFFFFu; ++attempt) {
        const unsigned number = (start + attempt) % 0xFFFFu + 1; // 1 to 0xFFFF
        const std::wstring name = TempName(folder, prefix, number);
        const std::string path = YenoPlatform::NativePath(name);
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            close(descriptor);
            std::wmemcpy(tempFileName, name.c_str(), name.size() + 1);
            return number;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return Fail(ERROR_PATH_NOT_FOUND, 0u);
        return FailFromErrno(0u);
    }
    return Fail(ERROR_FILE_EXISTS, 0u);
}
