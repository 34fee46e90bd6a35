#include <mutex>
#include <unordered_map>

#include "KernelObject.h"
#include "LastError.h"
#include "win32/Error.h"
#include "win32/Synch.h"

using YenoPlatform::Fail;

namespace {

struct HandleTable
{
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<YenoPlatform::KernelObject>> objects;
    // Handle values are multiples of 4, like Windows handles, and never
    // reused within a process.
    std::uintptr_t next = 0x100;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable; // outlives static destructors
    return *table;
}

} // namespace

HANDLE YenoPlatform::RegisterHandle(std::shared_ptr<KernelObject> object)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    const std::uintptr_t value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<YenoPlatform::KernelObject> YenoPlatform::LookUpHandle(HANDLE handle)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == table.objects.end()) {
        return Fail(ERROR_INVALID_HANDLE, nullptr);
    }
    return found->second;
}

BOOL CloseHandle(HANDLE handle)
{
    std::shared_ptr<YenoPlatform::KernelObject> object;
    {
        auto& table = Table();
        std::lock_guard lock(table.mutex);
        auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == table.objects.end()) {
            return Fail(ERROR_INVALID_HANDLE, FALSE);
        }
        object = std::move(found->second);
        table.objects.erase(found);
    }
    object->OnLastClose();
    return TRUE;
}
