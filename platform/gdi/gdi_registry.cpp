// The set of live drawing objects, so a handle can be checked before it is used.
#include <mutex>
#include <unordered_set>

#include "platform/gdi/gdi_objects.h"

namespace platform::core {
namespace {

struct Registry {
    // Guards both the set and the deleter.
    std::mutex lock;
    std::unordered_set<const void*> live;
    PrinterDcDeleter printerDeleter = nullptr;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // never destroyed: static destructors may still draw
    return *registry;
}

}  // namespace

GdiObject* FindAnyGdiObject(const void* handle) {
    if (handle == nullptr) return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // Only the address is looked up, so a handle that is not in the set is rejected without being
    // read.
    if (registry.live.count(handle) == 0) return nullptr;
    // The lock ends here and does not keep the object alive, so the caller must not race with its
    // deletion.
    return static_cast<GdiObject*>(const_cast<void*>(handle));
}

GdiObject* FindGdiObject(const void* handle, GdiKind kind) {
    GdiObject* object = FindAnyGdiObject(handle);
    // The kind test is what makes the callers' downcasts to HDC__, HBRUSH__ and the rest valid.
    if (object == nullptr || object->magic != kGdiMagic || object->kind != kind) return nullptr;
    return object;
}

void RegisterGdiObject(GdiObject* object) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.live.insert(object);
}

// Must run before the object is deleted, because ForEachDc reads the kind of everything still in
// the set.
void UnregisterGdiObject(GdiObject* object) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.live.erase(object);
}

std::size_t LiveGdiObjectCount() {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    return registry.live.size();
}

// Collects the contexts under the lock but visits them after releasing it, since the mutex is not
// recursive and a visitor that used the registry would deadlock.
void ForEachDc(void (*visit)(HDC__* dc, void* context), void* context) {
    std::vector<HDC__*> dcs;
    {
        Registry& registry = TheRegistry();
        std::lock_guard guard(registry.lock);
        for (const void* handle : registry.live) {
            auto* object = static_cast<const GdiObject*>(handle);
            if (object->kind == GdiKind::Dc) dcs.push_back(static_cast<HDC__*>(const_cast<void*>(handle)));
        }
    }
    for (HDC__* dc : dcs) visit(dc, context);
}

void SetPrinterDcDeleter(PrinterDcDeleter deleter) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.printerDeleter = deleter;
}

// Hands back a copy, so DeleteDC calls the deleter without holding the lock and the deleter can
// unregister the context itself.
PrinterDcDeleter CurrentPrinterDcDeleter() {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    return registry.printerDeleter;
}

}  // namespace platform::core
