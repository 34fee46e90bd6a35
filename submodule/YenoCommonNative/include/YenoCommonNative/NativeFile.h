#pragma once

#include <cstdint>
#include <string>

#include "YenoCommonNative/SharedHandle.h"
#include "win32/Types.h"

namespace YenoCommonNative {

// One disk file opened with read and write access and no sharing, read and
// written as raw bytes. Copies share one handle, which the last owner
// closes; a moved-from object has none. Not for use from two threads at
// once.
class NativeFile
{
public:
    // Opens nothing yet; flagsAndAttributes goes to CreateFileW as it is.
    explicit NativeFile(std::uint32_t flagsAndAttributes);
    // Opens a new, uniquely named temporary file, which the system deletes
    // when its last handle is closed.
    NativeFile();
    NativeFile(const NativeFile&) = default;
    NativeFile& operator=(const NativeFile&) = default;
    NativeFile(NativeFile&&) noexcept = default;
    NativeFile& operator=(NativeFile&&) noexcept = default;
    ~NativeFile() = default;

    // Opens an existing file. 8-bit paths are in the system code page.
    // Throws code 12 when it cannot; the handle held before then stays.
    void Open(const wchar_t* path);
    void Open(const std::wstring& path);
    void Open(const char* path);
    void Open(const std::string& path);

    // Creates a new file (an existing one is an error) and, when size is 0
    // or more, gives it that length.
    void Create(const wchar_t* path, int size);
    void Create(const std::wstring& path, int size);
    void Create(const char* path, int size);
    void Create(const std::string& path, int size);

    static bool Delete(const wchar_t* path);
    static bool Delete(const std::wstring& path);
    static bool Delete(const char* path);
    static bool Delete(const std::string& path);

    // Sets the length and keeps the position.
    bool SetSize(int size);
    // origin: 0 from the beginning, 1 from the current position, 2 from the end.
    bool Seek(int offset, std::uint32_t origin);
    // The low 32 bits of the size; 0xFFFFFFFF when no file is open.
    std::uint32_t Size();
    // The bytes read: count, or fewer when the file ends first. 0xFFFFFFFF
    // when no file is open.
    std::uint32_t Read(void* buffer, std::uint32_t count);
    // The bytes written by one call; 0xFFFFFFFF when no file is open.
    std::uint32_t Write(const void* buffer, std::uint32_t count);

    bool IsNull() const { return !handle_; }
    HANDLE Handle() const { return handle_.get(); }

private:
    std::uint32_t flagsAndAttributes_;
    std::uint32_t desiredAccess_;
    std::uint32_t shareMode_;
    SharedHandle handle_;
};

} // namespace YenoCommonNative
