#include "YenoCommonNative/NativeFile.h"

#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Win32.h"

namespace YenoCommonNative {
namespace {

constexpr const char* Source = "YenoCommonNative/src/NativeFile";
constexpr std::uint32_t ReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr std::uint32_t NoSharing = 0;
constexpr std::uint32_t Failed = 0xFFFFFFFFu;

} // namespace

NativeFile::NativeFile(std::uint32_t flagsAndAttributes)
    : flagsAndAttributes_(flagsAndAttributes), desiredAccess_(ReadWrite), shareMode_(NoSharing)
{
}

NativeFile::NativeFile()
    : flagsAndAttributes_(FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY),
      desiredAccess_(ReadWrite), shareMode_(NoSharing)
{
    // The results are not tested: a name that was not made fails to open.
    wchar_t name[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, name);
    wchar_t prefix[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, prefix, MAX_PATH);
    PathStripPathW(prefix);
    GetTempFileNameW(name, prefix, 0, name);
    Open(name);
}

void NativeFile::Open(const wchar_t* path)
{
    HANDLE handle = CreateFileW(path, desiredAccess_, shareMode_, nullptr, OPEN_EXISTING,
                                flagsAndAttributes_, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        ThrowWin32Error("", Source, "YenoCommonNative::NativeFile::Open", 89);
    }
    handle_ = MakeSharedHandle(handle);
}

void NativeFile::Open(const std::wstring& path)
{
    Open(path.c_str());
}
void NativeFile::Open(const char* path)
{
    Open(NativeString::SJISToWSTRING(path));
}
void NativeFile::Open(const std::string& path)
{
    Open(NativeString::SJISToWSTRING(path));
}

void NativeFile::Create(const wchar_t* path, int size)
{
    HANDLE handle = CreateFileW(path, desiredAccess_, shareMode_, nullptr, CREATE_NEW,
                                flagsAndAttributes_, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        ThrowWin32Error("", Source, "YenoCommonNative::NativeFile::Create", 149);
    }
    handle_ = MakeSharedHandle(handle);
    if (size >= 0) SetSize(size);
}

void NativeFile::Create(const std::wstring& path, int size)
{
    Create(path.c_str(), size);
}
void NativeFile::Create(const char* path, int size)
{
    Create(NativeString::SJISToWSTRING(path), size);
}
void NativeFile::Create(const std::string& path, int size)
{
    Create(NativeString::SJISToWSTRING(path), size);
}

bool NativeFile::Delete(const wchar_t* path)
{
    return DeleteFileW(path) != FALSE;
}
bool NativeFile::Delete(const std::wstring& path)
{
    return Delete(path.c_str());
}
bool NativeFile::Delete(const char* path)
{
    return Delete(NativeString::SJISToWSTRING(path));
}
bool NativeFile::Delete(const std::string& path)
{
    return Delete(NativeString::SJISToWSTRING(path));
}

bool NativeFile::SetSize(int size)
{
    if (IsNull() || size < 0) return false;
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(Handle(), zero, &position, FILE_CURRENT)) return false;
    LARGE_INTEGER end;
    end.QuadPart = size;
    if (!SetFilePointerEx(Handle(), end, nullptr, FILE_BEGIN)) return false;
    if (!SetEndOfFile(Handle())) return false;
    return SetFilePointerEx(Handle(), position, nullptr, FILE_BEGIN) != FALSE;
}

bool NativeFile::Seek(int offset, std::uint32_t origin)
{
    if (IsNull()) return false;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(Handle(), distance, nullptr, origin) != FALSE;
}

std::uint32_t NativeFile::Size()
{
    if (IsNull()) return Failed;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(Handle(), &size)) {
        ThrowWin32Error("", Source, "YenoCommonNative::NativeFile::Size", 308);
    }
    return static_cast<std::uint32_t>(size.QuadPart);
}

std::uint32_t NativeFile::Read(void* buffer, std::uint32_t count)
{
    if (IsNull()) return Failed;
    // One read hands over at most about 2 GiB (and a pipe what it holds), so
    // a large file would come back short without a word: read on until the
    // count is there or the file ends.
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::uint32_t total = 0;
    do {
        DWORD read = 0;
        if (!ReadFile(Handle(), bytes + total, count - total, &read, nullptr)) {
            ThrowWin32Error("", Source, "YenoCommonNative::NativeFile::Read", 356);
        }
        if (read == 0) break;
        total += read;
    } while (total < count);
    return total;
}

std::uint32_t NativeFile::Write(const void* buffer, std::uint32_t count)
{
    if (IsNull()) return Failed;
    DWORD written = 0;
    if (WriteFile(Handle(), buffer, count, &written, nullptr) != 1) {
        ThrowWin32Error("", Source, "YenoCommonNative::NativeFile::Write", 382);
    }
    return written;
}

} // namespace YenoCommonNative
