#include <algorithm>

#include "YenoCommonNative/Utility.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Win32.h"

namespace YenoCommonNative {
namespace {

constexpr DWORD PathLength = 260;
constexpr DWORD ReadWrite = 0xC0000000u;
// Random access, delete on close, not content-indexed, temporary, hidden.
constexpr DWORD TemporaryFileFlags = 0x14002102u;

// Every failure here is a Win32 failure (code 12) with the step's own
// message ("CreateFile ERROR", ...): its text goes on with the system text
// of the last error, the function and the line, so the message names the
// call that failed and the system text why.

} // namespace

SharedHandle MakeSharedHandle(HANDLE handle)
{
    return SharedHandle(handle, [](HANDLE owned) {
        if (owned != INVALID_HANDLE_VALUE) CloseHandle(owned);
    });
}

SharedHandle Utility::CreateTemporaryFile()
{
    const char* function = "YenoCommonNative::Utility::CreateTemporaryFile";
    wchar_t folder[PathLength] = {};
    if (GetTempPathW(PathLength, folder) == 0)
        ThrowWin32Error("GetTempPath ERROR", __FILE__, function, __LINE__);
    wchar_t name[PathLength] = {};
    if (GetTempFileNameW(folder, L"KW", 0, name) == 0) {
        ThrowWin32Error("GetTempFileName ERROR", __FILE__, function, __LINE__);
    }
    HANDLE file =
        CreateFileW(name, ReadWrite, 0, nullptr, OPEN_EXISTING, TemporaryFileFlags, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ThrowWin32Error("CreateFile ERROR", __FILE__, function, __LINE__);
    return MakeSharedHandle(file);
}

FileContents Utility::ReadAllFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowWin32Error("CreateFile ERROR", __FILE__, "YenoCommonNative::Utility::ReadAllFile",
                        __LINE__);
    }
    return ReadAllFile(MakeSharedHandle(file));
}

FileContents Utility::ReadAllFile(const SharedHandle& file)
{
    const char* function = "YenoCommonNative::Utility::ReadAllFile";
    // The size must be a positive int32. The high half is asked for so that
    // a file of 4 GiB or more is refused, not read as its size modulo 4 GiB.
    DWORD high = 0;
    const DWORD low = GetFileSize(file.get(), &high);
    const auto size = static_cast<std::int32_t>(low);
    if (high != 0 || size < 1) ThrowWin32Error("GetFileSize ERROR", __FILE__, function, __LINE__);
    std::shared_ptr<std::uint8_t[]> data(new std::uint8_t[static_cast<std::size_t>(size)]);
    DWORD count = 0;
    if (!::ReadFile(file.get(), data.get(), low, &count, nullptr)) {
        ThrowWin32Error("ReadFile ERROR", __FILE__, function, __LINE__);
    }
    // From a position past the start, or from a file that shrank meanwhile,
    // fewer bytes come: the length says how many are there.
    return {data, static_cast<std::int32_t>(count)};
}

DWORD Utility::ReadFile(const SharedHandle& file, std::vector<std::uint8_t>& buffer)
{
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    if (buffer.empty()) return 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 0xFFFFFFFFu));
    DWORD count = 0;
    if (!::ReadFile(file.get(), buffer.data(), wanted, &count, nullptr)) {
        ThrowWin32Error("ReadFile ERROR", __FILE__, "YenoCommonNative::Utility::ReadFile",
                        __LINE__);
    }
    return count;
}

std::wstring Utility::ModuleFileName()
{
    wchar_t path[PathLength] = {};
    if (GetModuleFileNameW(nullptr, path, PathLength) == 0) {
        ThrowWin32Error("", __FILE__, "YenoCommonNative::Utility::ModuleFileName", __LINE__);
    }
    const wchar_t* name = PathFindFileNameW(path);
    const wchar_t* extension = PathFindExtensionW(path);
    if (extension < name) extension = name + std::char_traits<wchar_t>::length(name);
    return std::wstring(name, extension);
}

} // namespace YenoCommonNative
