// The shell's file-operation object, shell items, directory creation and
// the splitting of command lines.
#pragma once

#include "win32/Com.h"
#include "win32/Types.h"

// Operation flags. They have nothing to silence here: the layer never asks
// and never shows anything, and nothing goes to a recycle bin.
#define FOF_SILENT 0x0004u
#define FOF_NOCONFIRMATION 0x0010u
#define FOF_ALLOWUNDO 0x0040u
#define FOF_NOCONFIRMMKDIR 0x0200u
#define FOF_NOERRORUI 0x0400u

struct IBindCtx;
struct IFileOperationProgressSink;

// A file or folder named by its full path.
struct IShellItem : IUnknown
{
protected:
    ~IShellItem() = default;
};

// The subset of the shell's file-operation object the system uses. Each
// call queues one operation; PerformOperations runs the queue in order,
// stops at the first failure and returns its error as an HRESULT. Existing
// files in the way of a copy or a move are replaced and existing folders
// merged, as the shell does without asking; a rename or a new item never
// replaces anything. Progress sinks are not supported and must be null.
struct IFileOperation : IUnknown
{
    virtual HRESULT SetOperationFlags(DWORD operationFlags) = 0;
    virtual HRESULT RenameItem(IShellItem* item, LPCWSTR newName,
                               IFileOperationProgressSink* sink) = 0;
    virtual HRESULT MoveItem(IShellItem* item, IShellItem* destinationFolder, LPCWSTR newName,
                             IFileOperationProgressSink* sink) = 0;
    virtual HRESULT CopyItem(IShellItem* item, IShellItem* destinationFolder, LPCWSTR copyName,
                             IFileOperationProgressSink* sink) = 0;
    virtual HRESULT DeleteItem(IShellItem* item, IFileOperationProgressSink* sink) = 0;
    virtual HRESULT NewItem(IShellItem* destinationFolder, DWORD fileAttributes, LPCWSTR name,
                            LPCWSTR templateName, IFileOperationProgressSink* sink) = 0;
    virtual HRESULT PerformOperations() = 0;

protected:
    ~IFileOperation() = default;
};

inline constexpr CLSID CLSID_FileOperation = {
    0x3AD05575, 0x8857, 0x4850, {0x92, 0x77, 0x11, 0xB8, 0x5B, 0xDB, 0x8E, 0x09}};
inline constexpr IID IID_IFileOperation = {
    0x947AAB5F, 0x0A5C, 0x4C13, {0xB4, 0xD6, 0x4B, 0xF7, 0x83, 0x6F, 0xC9, 0xF8}};
inline constexpr IID IID_IShellItem = {
    0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};

// A shell item for an existing file or folder; a relative path is taken
// from the current directory. A missing one fails with
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
HRESULT SHCreateItemFromParsingName(LPCWSTR path, IBindCtx* bindContext, REFIID iid, void** object);

// Creates the folder and every missing folder above it. The path must be
// absolute (ERROR_BAD_PATHNAME). Returns the Win32 error, ERROR_SUCCESS when
// the folder was made, ERROR_ALREADY_EXISTS when it was there already.
int SHCreateDirectoryExW(HWND window, LPCWSTR path, const SECURITY_ATTRIBUTES* attributes);

// Splits a command line by the Windows rules into one block, freed with
// LocalFree. An empty command line gives the executable's path.
LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* argumentCount);
