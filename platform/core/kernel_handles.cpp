// The set of live kernel handles and the close function of each kind.
#include "platform/core/kernel_handles.h"

#include <array>
#include <mutex>

#include "platform/core/handle_registry.h"
#include "platform/error.h"

namespace platform::core {
namespace {

// Keeps registered kernel objects findable by handle and routes CloseHandle to the close function
// of the object's kind. The code that owns a kind installs its closer and registers its objects;
// CloseHandle only finds the object and hands it over, so unregistering and freeing are the
// closer's work.
struct HandleTable {
    HandleRegistry<KernelObject, HandleKind> live;
    std::mutex lock;  // guards the closers
    std::array<HandleCloser, 3> closers{};
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // outlives static destructors that close handles
    return *table;
}

// File (1) and Mutex (2) use slots 1 and 2; the remainder keeps any other value inside the
// three-element array.
std::size_t Slot(HandleKind kind) { return static_cast<std::size_t>(kind) % 3; }

}  // namespace

void RegisterKernelObject(KernelObject* object) { Table().live.Add(object, object->kind); }

void UnregisterKernelObject(KernelObject* object) { Table().live.Remove(object); }

KernelObject* FindKernelObject(HANDLE handle, HandleKind kind) { return Table().live.Find(handle, kind); }

std::size_t LiveKernelObjectCount() { return Table().live.Count(); }

void RegisterHandleCloser(HandleKind kind, HandleCloser closer) {
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    table.closers[Slot(kind)] = closer;
}

}  // namespace platform::core

BOOL CloseHandle(HANDLE handle) {
    using namespace platform::core;
    HandleTable& table = Table();
    HandleKind kind{};
    KernelObject* object = table.live.FindAny(handle, &kind);
    HandleCloser closer = nullptr;
    if (object != nullptr) {
        std::lock_guard guard(table.lock);
        closer = table.closers[Slot(kind)];
    }
    // Covers both an unknown handle and a kind with no closer installed. The lock is released by
    // now, so the closer runs without it.
    if (closer == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return closer(object);
}
