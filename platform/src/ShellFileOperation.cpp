// The shell's file-operation object and shell items over std::filesystem.
#include <atomic>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "LastError.h"
#include "PathText.h"
#include "ShareLock.h"
#include "ShellObjects.h"
#include "YenoPlatform/NativePath.h"
#include "win32/File.h"
#include "win32/Path.h"
#include "win32/Shell.h"
#include "win32/Synch.h"

namespace fs = std::filesystem;

namespace {

// Reference counting and interface lookup shared by the layer's objects.
template <typename Interface> class ComObject : public Interface
{
public:
    // Answers to IUnknown and to the one id the derived class returns from OwnIid. A successful
    // answer adds a reference that the caller must release; for an unknown id the out pointer is
    // set to null, so no stale pointer stays behind.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, OwnIid())) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        // The new count is kept in a local because the member must not be read once the object has
        // deleted itself, or once another thread has changed it.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // Protected, so outside code ends an object through Release and cannot delete it; virtual, so
    // the delete there reaches the derived class.
    virtual ~ComObject() = default;
    virtual const IID& OwnIid() const = 0;

private:
    // Starts at 1: whoever creates the object owns the first reference.
    std::atomic<ULONG> references_{1};
};

class ShellItem final : public ComObject<IShellItem>
{
public:
    explicit ShellItem(std::wstring path) : path_(std::move(path)) {}
    const std::wstring& Path() const { return path_; }

private:
    const IID& OwnIid() const override { return IID_IShellItem; }
    std::wstring path_;
};

// Gives null for a null item and for an IShellItem of another class, whose path could not be read;
// the callers turn both into E_INVALIDARG.
const ShellItem* AsShellItem(IShellItem* item)
{
    return dynamic_cast<ShellItem*>(item);
}

fs::path Native(const std::wstring& path)
{
    return fs::path(YenoPlatform::NativePath(path));
}

DWORD ErrorOf(const std::error_code& error)
{
    return YenoPlatform::Win32ErrorFromErrno(error.value());
}

// Looks at the name itself without following a link, so a link whose target is gone still counts
// as existing and can be deleted or moved.
bool Exists(const fs::path& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// Follows links, unlike Exists: a link to a folder counts as a folder here.
bool IsDirectory(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// A name of one component: not empty, no separator, not "." or "..".
bool IsPlainName(const std::wstring& name)
{
    return !name.empty() && name.find(L'/') == std::wstring::npos && name != L"." && name != L"..";
}

// Whether `inner` is `outer` or lies inside it.
bool IsWithin(const fs::path& inner, const fs::path& outer)
{
    // The weakly canonical form resolves the part that exists and normalizes the rest, so a target
    // not made yet can be compared too. Comparing by component keeps /a/bc out of /a/b, which a
    // text prefix would let in.
    std::error_code ignored;
    const fs::path a = fs::weakly_canonical(inner, ignored);
    const fs::path b = fs::weakly_canonical(outer, ignored);
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

// The shell opens every file it deletes, moves, copies or replaces, and
// fails with a sharing violation on a file whose other opens do not share
// that use, as DeleteFileW, MoveFileW and CreateFileW do. The files an
// operation touches are checked before it changes anything, so a refused
// operation leaves the tree as it was: each regular file under `source`
// with `sourceAccess`, and the file of the same relative name under
// `target` (when one is given and there is a file) with `targetAccess`.
DWORD CheckSharing(const fs::path& source, YenoPlatform::FileRights sourceAccess,
                   const fs::path& target = {}, YenoPlatform::FileRights targetAccess = {})
{
    // Tests the source file first, then the file it would replace; an empty second path means that
    // nothing is replaced.
    auto check = [&](const fs::path& file, const fs::path& replaced) {
        if (const DWORD error = YenoPlatform::CheckSharing(file.string(), sourceAccess)) {
            return error;
        }
        return replaced.empty() ? ERROR_SUCCESS
                                : YenoPlatform::CheckSharing(replaced.string(), targetAccess);
    };
    std::error_code error;
    // A link, a single file or a missing name is tested as one item. The walk below is for real
    // folders.
    if (!fs::is_directory(fs::symlink_status(source, error))) return check(source, target);
    // Links are not followed: what they point to is not part of the tree.
    for (fs::recursive_directory_iterator entry(source, error), end; !error && entry != end;
         entry.increment(error)) {
        // The regular-file test follows links, so links need the second test to be left out.
        if (!entry->is_regular_file(error) || entry->is_symlink(error)) continue;
        // Maps the entry to its place under the target: with source /a/s, target /b/s and entry
        // /a/s/d/f, the relative name is d/f and the file tested is /b/s/d/f.
        const fs::path replaced =
            target.empty() ? fs::path() : target / entry->path().lexically_relative(source);
        if (const DWORD failure = check(entry->path(), replaced)) return failure;
    }
    // A tree that cannot be walked is left to the operation to report.
    return ERROR_SUCCESS;
}

constexpr YenoPlatform::FileRights ReadAccess{true, false, false};
constexpr YenoPlatform::FileRights WriteAccess{false, true, false};
constexpr YenoPlatform::FileRights DeleteAccess{false, false, true};

// The existence test comes first because remove_all treats a missing path as nothing to do, not as
// an error. The sharing test must precede the removal, since files already removed cannot be
// brought back.
DWORD DeletePath(const fs::path& path)
{
    if (!Exists(path)) return ERROR_FILE_NOT_FOUND;
    if (const DWORD refused = CheckSharing(path, DeleteAccess)) return refused;
    std::error_code error;
    fs::remove_all(path, error);
    return error ? ErrorOf(error) : ERROR_SUCCESS;
}

// The copy or move target: the folder joined with the new name, or with
// the item's own name when the new one is empty.
DWORD TargetIn(const fs::path& folder, const fs::path& item, const std::wstring& newName,
               fs::path& target)
{
    // The caller's target is written only when both tests pass. Folder /b with item /a/x.txt gives
    // /b/x.txt for an empty name and /b/y.txt for the name y.txt.
    if (!IsDirectory(folder)) return ERROR_DIRECTORY;
    if (!newName.empty() && !IsPlainName(newName)) return ERROR_INVALID_NAME;
    target = folder / (newName.empty() ? item.filename() : Native(newName));
    return ERROR_SUCCESS;
}

// Settles all refusals it can foresee before it writes anything: bad target, missing source,
// overlap, a clash of kinds, then sharing.
DWORD CopyPath(const fs::path& source, const fs::path& folder, const std::wstring& newName)
{
    fs::path target;
    if (const DWORD error = TargetIn(folder, source, newName, target)) return error;
    if (!Exists(source)) return ERROR_FILE_NOT_FOUND;
    const bool sourceIsFolder = IsDirectory(source);
    if (sourceIsFolder) {
        // A folder copied into itself would meet its own copy while being walked. IsWithin also
        // holds for equal paths, so copying a folder onto itself is refused here as well.
        if (IsWithin(target, source)) return ERROR_INVALID_PARAMETER;
        if (Exists(target) && !IsDirectory(target)) return ERROR_ALREADY_EXISTS;
    } else if (IsDirectory(target) || IsWithin(target, source)) {
        // For a file source this covers a folder standing at the target and a target that is the
        // source file itself, even when reached through a link.
        return ERROR_ALREADY_EXISTS;
    }
    // Copying reads each file and writes over the one it replaces.
    if (const DWORD refused = CheckSharing(source, ReadAccess, target, WriteAccess)) {
        return refused;
    }
    std::error_code error;
    if (sourceIsFolder) {
        // An existing target folder is merged into: files of the same name are overwritten, and
        // other files in it stay.
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 error);
    } else {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    }
    return error ? ErrorOf(error) : ERROR_SUCCESS;
}

// Does the move without testing sharing, so MovePath must have tested the whole tree first.
DWORD MoveChecked(const fs::path& source, const fs::path& target);

DWORD MovePath(const fs::path& source, const fs::path& folder, const std::wstring& newName)
{
    fs::path target;
    if (const DWORD error = TargetIn(folder, source, newName, target)) return error;
    if (!Exists(source)) return ERROR_FILE_NOT_FOUND;
    if (IsWithin(target, source)) {
        // Each path within the other means they are the same place, and the move is already done.
        // Otherwise the target lies inside the source, as in moving /a to /a/b, which cannot work.
        return IsWithin(source, target) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    }
    // Moving deletes each file from its place and the one it replaces.
    if (const DWORD refused = CheckSharing(source, DeleteAccess, target, DeleteAccess)) {
        return refused;
    }
    return MoveChecked(source, target);
}

// Calls itself for each entry when two folders merge. The sharing test is not repeated on the way
// down, because MovePath covered every regular file of the tree before the first change.
DWORD MoveChecked(const fs::path& source, const fs::path& target)
{
    std::error_code error;
    const bool sourceIsFolder = IsDirectory(source);
    if (Exists(target)) {
        // A file cannot replace a folder, nor a folder a file; two files fall through to the
        // rename, which replaces the target.
        if (sourceIsFolder != IsDirectory(target)) return ERROR_ALREADY_EXISTS;
        if (sourceIsFolder) {
            // Folders merge: each entry moves in, then the emptied source goes.
            std::vector<fs::path> entries;
            // The names are collected before any entry moves, since changing a folder while
            // iterating over it leaves open which entries the iterator still gives.
            for (const auto& entry : fs::directory_iterator(source, error)) {
                entries.push_back(entry.path());
            }
            if (error) return ErrorOf(error);
            for (const auto& entry : entries) {
                // The first failure ends the merge; entries moved before it stay in the target and
                // the source folder remains.
                if (const DWORD failure = MoveChecked(entry, target / entry.filename())) {
                    return failure;
                }
            }
            // Removes an empty folder only, so an entry that appeared in the source after the
            // listing makes this fail and is not lost.
            fs::remove(source, error);
            return error ? ErrorOf(error) : ERROR_SUCCESS;
        }
    }
    fs::rename(source, target, error);
    // A rename cannot cross file systems. The tree is then copied, and the source is removed only
    // after the copy reported no error.
    if (error.value() == EXDEV) {
        error.clear();
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 error);
        if (!error) fs::remove_all(source, error);
    }
    return error ? ErrorOf(error) : ERROR_SUCCESS;
}

DWORD RenamePath(const std::wstring& item, const std::wstring& newName)
{
    if (!IsPlainName(newName)) return ERROR_INVALID_NAME;
    const auto slash = item.find_last_of(L'/');
    // Keeps everything up to and including the last slash: /a/b.txt renamed to c.txt gives
    // /a/c.txt. Without a slash, npos + 1 wraps to 0 and the new name stands alone.
    const std::wstring target = item.substr(0, slash + 1) + newName;
    if (target == item) return ERROR_SUCCESS;
    return MoveFileW(item.c_str(), target.c_str()) ? ERROR_SUCCESS : GetLastError();
}

DWORD NewPath(const std::wstring& folder, DWORD attributes, const std::wstring& name)
{
    if (!IsPlainName(name)) return ERROR_INVALID_NAME;
    if (!IsDirectory(Native(folder))) return ERROR_DIRECTORY;
    // The root already ends in a slash; adding another would give //name.
    const std::wstring target = (folder == L"/" ? folder : folder + L"/") + name;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return CreateDirectoryW(target.c_str(), nullptr) ? ERROR_SUCCESS : GetLastError();
    }
    // Of the attributes asked for, just read-only and normal are passed on for a file; the others
    // are dropped without an error.
    const DWORD fileAttributes = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL);
    // CREATE_NEW makes an existing file an error, so a new item never empties one that is already
    // there.
    HANDLE file =
        CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, fileAttributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return ERROR_SUCCESS;
}

// The item methods check their arguments and queue a closure; the disk is untouched until
// PerformOperations runs the queue in the order of the calls. Problems with the paths themselves,
// such as a missing source, therefore show up only then.
class FileOperationObject final : public ComObject<IFileOperation>
{
public:
    HRESULT SetOperationFlags(DWORD operationFlags) override
    {
        flags_ = operationFlags;
        return S_OK;
    }

    HRESULT RenameItem(IShellItem* item, LPCWSTR newName, IFileOperationProgressSink* sink) override
    {
        const ShellItem* shellItem = AsShellItem(item);
        if (shellItem == nullptr || newName == nullptr) return E_INVALIDARG;
        if (sink != nullptr) return E_NOTIMPL;
        // The closure holds copies of the path and the name, so the caller may release the item
        // and reuse the name buffer before the operation runs.
        return Queue([path = shellItem->Path(), name = std::wstring(newName)] {
            return RenamePath(path, name);
        });
    }

    HRESULT MoveItem(IShellItem* item, IShellItem* destinationFolder, LPCWSTR newName,
                     IFileOperationProgressSink* sink) override
    {
        return QueueTransfer(item, destinationFolder, newName, sink, MovePath);
    }

    HRESULT CopyItem(IShellItem* item, IShellItem* destinationFolder, LPCWSTR copyName,
                     IFileOperationProgressSink* sink) override
    {
        return QueueTransfer(item, destinationFolder, copyName, sink, CopyPath);
    }

    HRESULT DeleteItem(IShellItem* item, IFileOperationProgressSink* sink) override
    {
        const ShellItem* shellItem = AsShellItem(item);
        if (shellItem == nullptr) return E_INVALIDARG;
        if (sink != nullptr) return E_NOTIMPL;
        return Queue([path = Native(shellItem->Path())] { return DeletePath(path); });
    }

    HRESULT NewItem(IShellItem* destinationFolder, DWORD fileAttributes, LPCWSTR name,
                    LPCWSTR templateName, IFileOperationProgressSink* sink) override
    {
        const ShellItem* folder = AsShellItem(destinationFolder);
        if (folder == nullptr || name == nullptr) return E_INVALIDARG;
        // An empty template name counts as none; a real one is refused, since NewPath makes only
        // empty files and folders.
        if (sink != nullptr || (templateName != nullptr && templateName[0] != L'\0')) {
            return E_NOTIMPL;
        }
        return Queue([path = folder->Path(), fileAttributes, itemName = std::wstring(name)] {
            return NewPath(path, fileAttributes, itemName);
        });
    }

    HRESULT PerformOperations() override
    {
        std::vector<std::function<DWORD()>> operations;
        // Emptying the queue before the run means that a second call does not repeat these
        // operations, whether or not this run succeeds.
        operations.swap(queue_);
        for (const auto& operation : operations) {
            // The first failure stops the run: later operations are dropped, and earlier ones are
            // not undone.
            if (const DWORD error = operation()) return HRESULT_FROM_WIN32(error);
        }
        return S_OK;
    }

private:
    const IID& OwnIid() const override { return IID_IFileOperation; }

    HRESULT Queue(std::function<DWORD()> operation)
    {
        queue_.push_back(std::move(operation));
        return S_OK;
    }

    using Transfer = DWORD (*)(const fs::path&, const fs::path&, const std::wstring&);
    // Shared by moving and copying, which differ only in the function run later.
    HRESULT QueueTransfer(IShellItem* item, IShellItem* destinationFolder, LPCWSTR newName,
                          IFileOperationProgressSink* sink, Transfer transfer)
    {
        const ShellItem* source = AsShellItem(item);
        const ShellItem* folder = AsShellItem(destinationFolder);
        if (source == nullptr || folder == nullptr) return E_INVALIDARG;
        if (sink != nullptr) return E_NOTIMPL;
        // A null name becomes an empty one, which TargetIn reads as keeping the item's own name;
        // building a wstring from null would be undefined.
        return Queue([source = Native(source->Path()), folder = Native(folder->Path()),
                      name = std::wstring(newName != nullptr ? newName : L""),
                      transfer] { return transfer(source, folder, name); });
    }

    DWORD flags_ = 0;
    std::vector<std::function<DWORD()>> queue_;
};

} // namespace

// Returns null when memory runs out; otherwise the caller owns the one reference.
IFileOperation* YenoPlatform::NewFileOperation()
{
    return new (std::nothrow) FileOperationObject;
}

HRESULT SHCreateItemFromParsingName(LPCWSTR path, IBindCtx*, REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (path == nullptr || path[0] == L'\0') return E_INVALIDARG;
    if (!YenoPlatform::ComInitializedOnThisThread()) return CO_E_NOTINITIALIZED;
    std::wstring full = YenoPlatform::FullPathOf(path);
    if (full.empty()) return HRESULT_FROM_WIN32(GetLastError());
    // With a trailing slash, the path's last component would be empty, and both TargetIn and
    // RenamePath would lose the item's name. The root keeps its slash.
    if (full.size() > 1 && full.back() == L'/') full.pop_back();
    // An item is made only for a path whose attributes can be read.
    if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    ShellItem* item = new (std::nothrow) ShellItem(std::move(full));
    if (item == nullptr) return E_OUTOFMEMORY;
    // The new item has one reference and a successful lookup adds the caller's. Release then drops
    // the first, which destroys the item when the lookup failed.
    const HRESULT result = item->QueryInterface(iid, object);
    item->Release();
    return result;
}

int SHCreateDirectoryExW(HWND, LPCWSTR path, const SECURITY_ATTRIBUTES*)
{
    // The function returns its error code directly, so the same code is passed to Fail as the
    // error and as the result.
    auto finish = [](DWORD error) { return YenoPlatform::Fail(error, static_cast<int>(error)); };
    if (path == nullptr || PathIsRelativeW(path)) return finish(ERROR_BAD_PATHNAME);
    // MAX_PATH includes the terminator, so a path of exactly that many characters is already too
    // long.
    if (std::wcslen(path) >= MAX_PATH) return finish(ERROR_FILENAME_EXCED_RANGE);
    const std::wstring full = YenoPlatform::CanonicalPath(path);
    const DWORD existing = GetFileAttributesW(full.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES) {
        return finish((existing & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_ALREADY_EXISTS
                                                            : ERROR_FILE_EXISTS);
    }
    std::wstring made;
    // Builds the path from the root down: for /a/b/c with /a present, /a is skipped, then /a/b and
    // /a/b/c are made. Folders made before a failure stay.
    for (const auto& component : YenoPlatform::PathComponents(full)) {
        made += L"/" + component;
        const DWORD attributes = GetFileAttributesW(made.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // A file stands where a folder is needed, so nothing can be made below it.
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return finish(ERROR_PATH_NOT_FOUND);
            continue;
        }
        // Another process may make the same folder at the same moment.
        if (!CreateDirectoryW(made.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            return finish(GetLastError());
        }
    }
    return finish(ERROR_SUCCESS);
}
