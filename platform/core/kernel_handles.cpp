// The set of live kernel handles and the close function of each kind.
#include "platform/core/kernel_handles.h"

#include <array>
#include <mutex>
#include <unordered_set>

#include "platform/error.h"
#include "platform/files.h"

namespace platform::core {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_set<const void*> live;
    std::array<HandleCloser, 3> closers{};
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // outlives static destructors that close handles
    return *table;
}

std::size_t Slot(HandleKind kind) { return static_cast<std::size_t>(kind) % 3; }

KernelObject* FindAny(HANDLE handle) {
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    if (handle == nullptr || table.live.count(handle) == 0) return nullptr;
    return static_cast<KernelObject*>(handle);
}

}  // namespace

void RegisterKernelObject(KernelObject* object) {
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    table.live.insert(object);
}

void UnregisterKernelObject(KernelObject* object) {
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    table.live.erase(object);
}

KernelObject* FindKernelObject(HANDLE handle, HandleKind kind) {
    KernelObject* object = FindAny(handle);
    if (object == nullptr || object->magic != kHandleMagic || object->kind != kind) return nullptr;
    return object;
}

std::size_t LiveKernelObjectCount() {
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    return table.live.size();
}

void RegisterHandleCloser(HandleKind kind, HandleCloser closer) {
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    table.closers[Slot(kind)] = closer;
}

}  // namespace platform::core

BOOL CloseHandle(HANDLE handle) {
    using namespace platform::core;
    KernelObject* object = FindAny(handle);
    HandleCloser closer = nullptr;
    if (object != nullptr && object->magic == kHandleMagic) {
        HandleTable& table = Table();
        std::lock_guard guard(table.lock);
        closer = table.closers[Slot(object->kind)];
    }
    if (closer == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return closer(object);
}
