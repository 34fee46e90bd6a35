#pragma once

#include <cstdint>
#include <string>

#include "YenoCommonNative/InitCom.h"

struct IFileOperation;

namespace YenoCommonNative {

// The shell's file-operation object: deletes, copies, moves, renames and
// creates files and folders silently, whole folders included. Each item
// operation runs at once; a shell failure is the result false, never an
// exception.
class FileOperation
{
public:
    // Throws YenoRuntimeException code 13 when COM or the shell object
    // cannot be set up; the thread's COM state is then as it was.
    FileOperation();
    ~FileOperation();
    FileOperation(const FileOperation&) = delete;
    FileOperation& operator=(const FileOperation&) = delete;

    bool DeleteItem(const std::wstring& path);
    // An empty new name keeps the item's own name.
    bool CopyItem(const std::wstring& source, const std::wstring& destination,
                  std::wstring newName);
    bool MoveItem(const std::wstring& source, const std::wstring& destination,
                  std::wstring newName);
    bool RenameItem(const std::wstring& path, const std::wstring& newName);
    // FILE_ATTRIBUTE_DIRECTORY (0x10) makes a folder.
    bool NewItem(const std::wstring& folder, std::wstring name, std::uint32_t attributes);

private:
    InitCom initCom_;
    IFileOperation* fileOperation_ = nullptr;
};

} // namespace YenoCommonNative
