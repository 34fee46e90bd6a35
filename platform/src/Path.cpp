#include <cwchar>
#include <string>

#include "LastError.h"
#include "PathText.h"
#include "win32/File.h"
#include "win32/Path.h"

using YenoPlatform::Fail;

namespace {

constexpr wchar_t Separator = L'/';

// Copies a result into a MAX_PATH buffer; false when it does not fit.
bool CopyToPathBuffer(const std::wstring& text, LPWSTR buffer, std::size_t bufferLength = MAX_PATH)
{
    if (text.size() + 1 > bufferLength) return false;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

BOOL PathFileExistsW(LPCWSTR path)
{
    if (path == nullptr) return FALSE;
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

BOOL PathIsDirectoryW(LPCWSTR path)
{
    if (path == nullptr) return FALSE;
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
    return static_cast<BOOL>(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL PathIsRootW(LPCWSTR path)
{
    return path != nullptr && path[0] == Separator && path[1] == L'\0';
}

BOOL PathIsRelativeW(LPCWSTR path)
{
    return path == nullptr || path[0] != Separator;
}

LPWSTR PathFindFileNameW(LPCWSTR path)
{
    if (path == nullptr) return nullptr;
    // A separator starts a component unless it ends the path.
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p != L'\0'; ++p) {
        if (*p == Separator && p[1] != L'\0' && p[1] != Separator) name = p + 1;
    }
    return const_cast<LPWSTR>(name);
}

LPWSTR PathFindExtensionW(LPCWSTR path)
{
    if (path == nullptr) return nullptr;
    const wchar_t* dot = nullptr;
    const wchar_t* p = path;
    for (; *p != L'\0'; ++p) {
        if (*p == Separator || *p == L' ') {
            dot = nullptr;
        } else if (*p == L'.') {
            dot = p;
        }
    }
    return const_cast<LPWSTR>(dot != nullptr ? dot : p);
}

BOOL PathRemoveFileSpecW(LPWSTR path)
{
    if (path == nullptr) return FALSE;
    // The root's separator stays: "/a" becomes "/".
    wchar_t* cut = path;
    wchar_t* p = path;
    if (*p == Separator) cut = ++p;
    for (; *p != L'\0'; ++p) {
        if (*p == Separator) cut = p;
    }
    if (*cut == L'\0') return FALSE;
    *cut = L'\0';
    return TRUE;
}

void PathStripPathW(LPWSTR path)
{
    if (path == nullptr) return;
    const wchar_t* name = PathFindFileNameW(path);
    if (name != path) std::wmemmove(path, name, std::wcslen(name) + 1);
}

BOOL PathStripToRootW(LPWSTR path)
{
    if (path == nullptr) return FALSE;
    while (!PathIsRootW(path)) {
        if (!PathRemoveFileSpecW(path)) return FALSE;
    }
    return TRUE;
}

LPWSTR PathAddBackslashW(LPWSTR path)
{
    if (path == nullptr) return nullptr;
    std::size_t length = std::wcslen(path);
    if (length >= MAX_PATH) return nullptr;
    if (length > 0 && path[length - 1] != Separator) {
        if (length + 1 >= MAX_PATH) return nullptr;
        path[length++] = Separator;
        path[length] = L'\0';
    }
    return path + length;
}

BOOL PathRenameExtensionW(LPWSTR path, LPCWSTR extension)
{
    if (path == nullptr || extension == nullptr) return FALSE;
    wchar_t* dot = PathFindExtensionW(path);
    const std::size_t length = static_cast<std::size_t>(dot - path) + std::wcslen(extension);
    if (length >= MAX_PATH) return FALSE;
    std::wmemcpy(dot, extension, std::wcslen(extension) + 1);
    return TRUE;
}

LPWSTR PathCombineW(LPWSTR result, LPCWSTR directory, LPCWSTR file)
{
    if (result == nullptr) return nullptr;
    if (directory == nullptr && file == nullptr) {
        result[0] = L'\0';
        return nullptr;
    }
    std::wstring combined;
    if (file == nullptr || file[0] == L'\0') {
        combined = directory != nullptr ? directory : L"";
    } else if (file[0] == Separator || directory == nullptr || directory[0] == L'\0') {
        combined = file;
    } else {
        combined = directory;
        if (combined.back() != Separator) combined += Separator;
        combined += file;
    }
    if (!CopyToPathBuffer(YenoPlatform::CanonicalPath(combined), result)) {
        result[0] = L'\0';
        return nullptr;
    }
    return result;
}

BOOL PathSearchAndQualifyW(LPCWSTR path, LPWSTR buffer, UINT bufferLength)
{
    if (path == nullptr || buffer == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (path[0] == L'\0') return Fail(ERROR_INVALID_NAME, FALSE);
    const std::wstring full = YenoPlatform::FullPathOf(path);
    if (full.empty()) return FALSE;
    if (!CopyToPathBuffer(full, buffer, bufferLength)) {
        return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    }
    return TRUE;
}

BOOL PathRelativePathToW(LPWSTR path, LPCWSTR from, DWORD attributesFrom, LPCWSTR to, DWORD)
{
    if (path == nullptr || from == nullptr || to == nullptr) return FALSE;
    path[0] = L'\0';
    std::wstring fromFolder = from;
    if ((attributesFrom & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        fromFolder.resize(fromFolder.size() + 1);
        PathRemoveFileSpecW(fromFolder.data());
        fromFolder.resize(std::wcslen(fromFolder.c_str()));
    }
    const bool fromAbsolute = !PathIsRelativeW(fromFolder.c_str());
    if (fromAbsolute != !PathIsRelativeW(to)) return FALSE;
    const auto fromParts = YenoPlatform::PathComponents(fromFolder);
    const auto toParts = YenoPlatform::PathComponents(to);
    std::size_t common = 0;
    while (common < fromParts.size() && common < toParts.size() &&
           fromParts[common] == toParts[common]) {
        ++common;
    }
    // Two absolute paths share at least the root.
    if (common == 0 && !fromAbsolute) return FALSE;
    std::wstring relative;
    for (std::size_t i = common; i < fromParts.size(); ++i) {
        relative += relative.empty() ? L".." : L"/..";
    }
    if (relative.empty()) relative = L".";
    for (std::size_t i = common; i < toParts.size(); ++i) relative += Separator + toParts[i];
    return CopyToPathBuffer(relative, path) ? TRUE : FALSE;
}
