#include "YenoCommonNative/FileOperation.h"

#include "YenoCommonNative/SystemErrorText.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Shell.h"

namespace YenoCommonNative {
namespace {

constexpr const char* Source = "YenoCommonNative/src/FileOperation";

// Every server kind, as the shell object is asked for.
constexpr DWORD AnyServer =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
// FOF_NOERRORUI | FOF_NOCONFIRMMKDIR | FOF_NOCONFIRMATION | FOF_SILENT, and no
// FOF_ALLOWUNDO: deleted items do not go to the recycle bin.
constexpr DWORD OperationFlags =
    FOF_NOERRORUI | FOF_NOCONFIRMMKDIR | FOF_NOCONFIRMATION | FOF_SILENT;

constexpr const char* Constructor = "YenoCommonNative::FileOperation::FileOperation";

// A shell item for a path, released when it goes; empty when the path
// cannot be made into one (for example, because it does not exist).
class ShellItem
{
public:
    explicit ShellItem(const std::wstring& path)
    {
        if (FAILED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem,
                                               reinterpret_cast<void**>(&item_)))) {
            item_ = nullptr;
        }
    }
    ~ShellItem()
    {
        if (item_ != nullptr) item_->Release();
    }
    ShellItem(const ShellItem&) = delete;
    ShellItem& operator=(const ShellItem&) = delete;

    explicit operator bool() const { return item_ != nullptr; }
    IShellItem* Get() const { return item_; }

private:
    IShellItem* item_ = nullptr;
};

// Runs the one operation just queued, when queueing it succeeded.
bool Performed(IFileOperation* operation, HRESULT queued)
{
    return SUCCEEDED(queued) && SUCCEEDED(operation->PerformOperations());
}

using TransferMethod = HRESULT (IFileOperation::*)(IShellItem*, IShellItem*, LPCWSTR,
                                                   IFileOperationProgressSink*);

// A copy or move of an item into a folder; an empty new name passes none.
bool Transfer(IFileOperation* operation, TransferMethod method, const std::wstring& source,
              const std::wstring& destination, const std::wstring& newName)
{
    const ShellItem item(source);
    const ShellItem folder(destination);
    if (!item || !folder) return false;
    const wchar_t* name = newName.empty() ? nullptr : newName.c_str();
    return Performed(operation, (operation->*method)(item.Get(), folder.Get(), name, nullptr));
}

} // namespace

FileOperation::FileOperation()
{
    IUnknown* unknown = nullptr;
    HRESULT result = CoCreateInstance(CLSID_FileOperation, nullptr, AnyServer, IID_IUnknown,
                                      reinterpret_cast<void**>(&unknown));
    if (SUCCEEDED(result)) {
        result = OleRun(unknown);
        if (SUCCEEDED(result)) {
            result = unknown->QueryInterface(IID_IFileOperation,
                                             reinterpret_cast<void**>(&fileOperation_));
        }
        unknown->Release();
    }
    if (FAILED(result)) {
        fileOperation_ = nullptr;
        ThrowComError(result, Source, Constructor, 50);
    }
    result = fileOperation_->SetOperationFlags(OperationFlags);
    if (FAILED(result)) {
        fileOperation_->Release();
        fileOperation_ = nullptr;
        ThrowComError(result, Source, Constructor, 56);
    }
}

FileOperation::~FileOperation()
{
    if (fileOperation_ != nullptr) fileOperation_->Release();
}

bool FileOperation::DeleteItem(const std::wstring& path)
{
    const ShellItem item(path);
    return item && Performed(fileOperation_, fileOperation_->DeleteItem(item.Get(), nullptr));
}

bool FileOperation::CopyItem(const std::wstring& source, const std::wstring& destination,
                             std::wstring newName)
{
    return Transfer(fileOperation_, &IFileOperation::CopyItem, source, destination, newName);
}

bool FileOperation::MoveItem(const std::wstring& source, const std::wstring& destination,
                             std::wstring newName)
{
    return Transfer(fileOperation_, &IFileOperation::MoveItem, source, destination, newName);
}

bool FileOperation::RenameItem(const std::wstring& path, const std::wstring& newName)
{
    const ShellItem item(path);
    return item && Performed(fileOperation_,
                             fileOperation_->RenameItem(item.Get(), newName.c_str(), nullptr));
}

bool FileOperation::NewItem(const std::wstring& folder, std::wstring name, std::uint32_t attributes)
{
    const ShellItem item(folder);
    return item &&
           Performed(fileOperation_, fileOperation_->NewItem(item.Get(), attributes, name.c_str(),
                                                             nullptr, nullptr));
}

} // namespace YenoCommonNative
