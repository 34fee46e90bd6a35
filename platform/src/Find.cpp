// Directory listing with Windows wildcard patterns.
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <locale.h>
#include <sys/stat.h>
#include <wctype.h>

#include "FileObject.h"
#include "FileTime.h"
#include "KernelObject.h"
#include "LastError.h"
#include "YenoPlatform/NativePath.h"
#include "win32/File.h"
#include "win32/Synch.h"

using YenoPlatform::Fail;

namespace {

// Upper case for all of Unicode, not only ASCII: the C locale's tables
// stop at ASCII, so a UTF-8 locale is asked for once.
wint_t UpperCase(wchar_t character)
{
    // Being static, the locale is created on the first call, once even with several threads, and
    // is kept until the process ends.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (unicode != static_cast<locale_t>(0))
        return towupper_l(static_cast<wint_t>(character), unicode);
    // Without that locale only ASCII letters are folded; other characters then match only
    // themselves.
    if (character >= L'a' && character <= L'z') return static_cast<wint_t>(character - L'a' + L'A');
    return static_cast<wint_t>(character);
}

// '*' matches any run of characters, '?' any one; the rest without regard
// to case. The last '*' seen is where a failed match starts again.
bool Matches(const std::wstring& pattern, const std::wstring& name)
{
    // "*.*" also has to match names without a dot, which the loop below would reject.
    if (pattern == L"*" || pattern == L"*.*") return true;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::wstring::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            // The star first stands for an empty run: the pattern moves on while the name stays
            // where it is.
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == L'?' || UpperCase(pattern[p]) == UpperCase(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::wstring::npos) {
            // The last star takes one more character and matching restarts behind it. For "a*c"
            // and "abcbc", the star first gives up at "b", then "c" at index 2 matches too early;
            // retries from 3 and 4 find the final "c", so the name matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    // The name is used up here, so the pattern must be as well; only stars left at its end may
    // stand for nothing.
    return p == pattern.size();
}

// Holds a finished listing taken by FindFirstFileW, so changes in the folder during the search do
// not show. next_ is the index of the entry to hand out next, and at the end Next leaves the
// caller's data untouched.
class FindObject : public YenoPlatform::KernelObject
{
public:
    explicit FindObject(std::vector<WIN32_FIND_DATAW> entries) : entries_(std::move(entries)) {}

    bool Next(WIN32_FIND_DATAW& data)
    {
        if (next_ >= entries_.size()) return false;
        data = entries_[next_++];
        return true;
    }

private:
    std::vector<WIN32_FIND_DATAW> entries_;
    std::size_t next_ = 0;
};

// Fills one entry, or returns false for one that cannot be listed, which the caller skips. The
// folder must end in a slash, as the name is appended directly.
bool Describe(const std::string& folder, const std::string& name, WIN32_FIND_DATAW& data)
{
    const std::wstring wideName = YenoPlatform::WidePath(name);
    // cFileName has room for MAX_PATH characters including the closing null, so a longer name is
    // left out and not cut short.
    if (wideName.empty() || wideName.size() >= MAX_PATH) return false;
    const std::string path = folder + name;
    const unsigned mask = YenoPlatform::FileTimesMask | STATX_MODE | STATX_SIZE;
    struct statx status;
    // A dangling link is listed as what it is.
    if (statx(AT_FDCWD, path.c_str(), 0, mask, &status) != 0 &&
        statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &status) != 0) {
        return false;
    }
    // AttributesOf takes a struct stat but reads only its mode, so the other fields can stay zero.
    struct stat mode = {};
    mode.st_mode = status.stx_mode;
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = YenoPlatform::AttributesOf(mode);
    YenoPlatform::FileTimesOf(status, &data.ftCreationTime, &data.ftLastAccessTime,
                              &data.ftLastWriteTime);
    const unsigned long long size = S_ISDIR(status.stx_mode) ? 0 : status.stx_size;
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    // The extra character is the closing null.
    std::wmemcpy(data.cFileName, wideName.c_str(), wideName.size() + 1);
    return true;
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData)
{
    if (fileName == nullptr || findFileData == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    const std::wstring text = fileName;
    const auto slash = text.find_last_of(L'/');
    const std::wstring pattern = slash == std::wstring::npos ? text : text.substr(slash + 1);
    // A name that ends in a slash has no pattern to search for.
    if (pattern.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    // The slash stays with the folder part, for Describe to append names to.
    std::string folder = slash == std::wstring::npos
                             ? std::string("./")
                             : YenoPlatform::NativePath(text.substr(0, slash + 1));

    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        // Kept in a variable, so that the error reported is the one from opendir.
        const int cause = errno;
        if (cause == ENOENT || cause == ENOTDIR)
            return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
        return Fail(YenoPlatform::Win32ErrorFromErrno(cause), INVALID_HANDLE_VALUE);
    }
    std::vector<WIN32_FIND_DATAW> dots;
    std::vector<WIN32_FIND_DATAW> entries;
    // The whole folder is read now, so the find handle needs no open directory behind it.
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        WIN32_FIND_DATAW data;
        if (!Matches(pattern, YenoPlatform::WidePath(name)) || !Describe(folder, name, data)) {
            continue;
        }
        (name == "." || name == ".." ? dots : entries).push_back(data);
    }
    closedir(directory);
    // The root has no "." or ".." on Windows.
    if (folder == "/") dots.clear();
    // readdir promises no order, so the two are put as "." and then ".."; a pattern may have
    // matched only one of them, which needs no swap.
    if (dots.size() == 2 && std::wcscmp(dots[0].cFileName, L"..") == 0) std::swap(dots[0], dots[1]);
    dots.insert(dots.end(), entries.begin(), entries.end());
    // No match is a failure of the first call, so a FindObject always starts with at least one
    // entry and the result of Next below needs no test.
    if (dots.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);

    auto find = std::make_shared<FindObject>(std::move(dots));
    find->Next(*findFileData);
    return YenoPlatform::RegisterHandle(find);
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData)
{
    auto find = YenoPlatform::LookUpHandleAs<FindObject>(findFile);
    if (!find) return FALSE;
    if (findFileData == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // This error is how a caller tells the normal end of a listing from a real failure.
    if (!find->Next(*findFileData)) return Fail(ERROR_NO_MORE_FILES, FALSE);
    return TRUE;
}

BOOL FindClose(HANDLE findFile)
{
    // The lookup checks that the handle belongs to a search before CloseHandle, which is not
    // limited to searches, is called on it.
    if (!YenoPlatform::LookUpHandleAs<FindObject>(findFile)) return FALSE;
    return CloseHandle(findFile);
}
