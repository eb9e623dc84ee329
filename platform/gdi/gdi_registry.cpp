// The set of live drawing objects, so a handle can be checked before it is used.
#include <mutex>

#include "platform/core/handle_registry.h"
#include "platform/gdi/gdi_objects.h"

namespace platform::core {
namespace {

struct Registry {
    HandleRegistry<GdiObject, GdiKind> live;
    std::mutex lock;  // guards the deleter
    PrinterDcDeleter printerDeleter = nullptr;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // never destroyed: static destructors may still draw
    return *registry;
}

}  // namespace

GdiObject* FindAnyGdiObject(const void* handle) {
    return TheRegistry().live.FindAny(handle);
}

GdiObject* FindGdiObject(const void* handle, GdiKind kind) {
    return TheRegistry().live.Find(handle, kind);
}

void RegisterGdiObject(GdiObject* object) { TheRegistry().live.Add(object, object->kind); }

void UnregisterGdiObject(GdiObject* object) { TheRegistry().live.Remove(object); }

std::size_t LiveGdiObjectCount() { return TheRegistry().live.Count(); }

void ForEachDc(void (*visit)(HDC__* dc, void* context), void* context) {
    for (GdiObject* dc : TheRegistry().live.OfKind(GdiKind::Dc)) visit(static_cast<HDC__*>(dc), context);
}

void SetPrinterDcDeleter(PrinterDcDeleter deleter) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.printerDeleter = deleter;
}

PrinterDcDeleter CurrentPrinterDcDeleter() {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    return registry.printerDeleter;
}

}  // namespace platform::core
