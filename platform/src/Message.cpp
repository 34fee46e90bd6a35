#include <cstdlib>
#include <cstring>

#include "LastError.h"
#include "LoaderError.h"

using YenoPlatform::Fail;

namespace {

struct MessageText
{
    DWORD code;
    const char* text;
};

// Our own wording; every text ends in CR LF like a system message.
constexpr MessageText messageTexts[] = {
    {ERROR_SUCCESS, "The operation succeeded.\r\n"},
    {ERROR_INVALID_FUNCTION, "The function is not valid for this object.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The file does not exist.\r\n"},
    {ERROR_PATH_NOT_FOUND, "A folder of the path does not exist.\r\n"},
    {ERROR_TOO_MANY_OPEN_FILES, "The process has too many open files.\r\n"},
    {ERROR_ACCESS_DENIED, "Access was refused.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is not valid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, "There is not enough memory for this operation.\r\n"},
    {ERROR_INVALID_DATA, "The data are not valid.\r\n"},
    {ERROR_OUTOFMEMORY, "Memory ran out while the operation ran.\r\n"},
    {ERROR_NOT_SAME_DEVICE, "The file cannot be moved to another file system.\r\n"},
    {ERROR_NO_MORE_FILES, "No further files match.\r\n"},
    {ERROR_WRITE_PROTECT, "The medium is write-protected.\r\n"},
    {ERROR_NOT_READY, "The device is not ready.\r\n"},
    {ERROR_GEN_FAILURE, "The device or the system reported a failure.\r\n"},
    {ERROR_SHARING_VIOLATION, "Another open of the file does not allow this access.\r\n"},
    {ERROR_LOCK_VIOLATION, "A part of the file is locked by another process.\r\n"},
    {ERROR_HANDLE_EOF, "The end of the file was reached.\r\n"},
    {ERROR_NOT_SUPPORTED, "The request is not supported.\r\n"},
    {ERROR_FILE_EXISTS, "The file already exists.\r\n"},
    {ERROR_INVALID_PARAMETER, "A parameter is not valid.\r\n"},
    {ERROR_BROKEN_PIPE, "The other end of the connection has gone.\r\n"},
    {ERROR_DISK_FULL, "The disk is full.\r\n"},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not available on this system.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, "The buffer is too small for the data.\r\n"},
    {ERROR_INVALID_NAME, "The file, folder or volume name is not valid.\r\n"},
    {ERROR_MOD_NOT_FOUND, "The module could not be loaded.\r\n"},
    {ERROR_PROC_NOT_FOUND, "The procedure could not be found in the module.\r\n"},
    {ERROR_NEGATIVE_SEEK, "The file position would be before the start of the file.\r\n"},
    {ERROR_DIR_NOT_EMPTY, "The folder is not empty.\r\n"},
    {ERROR_BAD_PATHNAME, "The path is not valid here.\r\n"},
    {ERROR_BUSY, "The resource is in use.\r\n"},
    {ERROR_ALREADY_EXISTS, "The name is already in use.\r\n"},
    {ERROR_ENVVAR_NOT_FOUND, "The environment variable is not set.\r\n"},
    {ERROR_FILENAME_EXCED_RANGE, "The file name or path is too long.\r\n"},
    {ERROR_MORE_DATA, "More data are available.\r\n"},
    {ERROR_NO_MORE_ITEMS, "There are no more items.\r\n"},
    {ERROR_DIRECTORY, "The name is not a folder.\r\n"},
    {ERROR_MR_MID_NOT_FOUND, "There is no text for this message number.\r\n"},
    {ERROR_OPERATION_ABORTED, "The operation was cancelled.\r\n"},
    {ERROR_IO_PENDING, "The operation is still running.\r\n"},
    {ERROR_INVALID_FLAGS, "The flags are not valid.\r\n"},
    {ERROR_NO_UNICODE_TRANSLATION, "The text has characters without a Unicode mapping.\r\n"},
    {ERROR_IO_DEVICE, "The device failed to carry out the request.\r\n"},
    {ERROR_OLD_WIN_VERSION, "The system is older than the version asked for.\r\n"},
    {ERROR_DEVICE_NOT_CONNECTED, "The device is not connected.\r\n"},
    {ERROR_NOT_FOUND, "The element was not found.\r\n"},
    {ERROR_INVALID_WINDOW_HANDLE, "The window handle is not valid.\r\n"},
    {ERROR_TIMEOUT, "The operation ran out of time.\r\n"},
    {ERROR_INVALID_USER_BUFFER, "The buffer given for the request is not valid.\r\n"},
    // HRESULTs of the COM layer.
    {0x80004005u, "The operation failed.\r\n"},
    {0x80070057u, "A parameter is not valid.\r\n"},
    {0x8007000Eu, "Memory ran out while the operation ran.\r\n"},
    {0x80010106u, "The thread's COM apartment cannot be changed once it is set.\r\n"},
    {0x800401F0u, "COM has not been initialised on this thread.\r\n"},
    {0x80270000u, "The file operation was cancelled.\r\n"},
};

const char* FindText(DWORD code)
{
    for (const auto& entry : messageTexts) {
        if (entry.code == code) return entry.text;
    }
    // An HRESULT made from a Win32 error has that error's text.
    if ((code & 0xFFFF0000u) == 0x80070000u) return FindText(code & 0xFFFFu);
    return nullptr;
}

} // namespace

DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, void*)
{
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || buffer == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    // A loader failure of this thread keeps the loader's own words.
    const char* text = YenoPlatform::LoaderErrorText(messageId);
    if (text == nullptr) text = FindText(messageId);
    if (text == nullptr) {
        return Fail(ERROR_MR_MID_NOT_FOUND, 0);
    }
    const std::size_t length = std::strlen(text);
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // The caller frees the buffer with LocalFree.
        char* copy = static_cast<char*>(std::malloc(length + 1));
        if (copy == nullptr) {
            return Fail(ERROR_NOT_ENOUGH_MEMORY, 0);
        }
        std::memcpy(copy, text, length + 1);
        *reinterpret_cast<char**>(buffer) = copy;
    } else {
        if (size < length + 1) {
            return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
        }
        std::memcpy(buffer, text, length + 1);
    }
    return static_cast<DWORD>(length);
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes)
{
    void* memory = (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1)
                                           : std::malloc(bytes ? bytes : 1);
    if (memory == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY, memory);
    return memory;
}

HLOCAL LocalFree(HLOCAL memory)
{
    std::free(memory);
    return nullptr;
}
