// Cursor and icon objects: the shared system cursors and pictures loaded from resources.
#include "platform/window/cursor.h"

#include <mutex>
#include <unordered_set>

#include "platform/gdi/public.h"
#include "platform/resources/public.h"
#include "platform/error.h"
#include "platform/window.h"

namespace {

// A "CURSOR" resource starts with its hot spot: two little-endian 16-bit values.
constexpr std::size_t kHotSpotBytes = 4;

// The live set decides whether a handle is valid, and lock guards it. The two system cursors are
// members of this object, not separate allocations, so they must never reach the delete in
// DestroyCursor.
struct CursorSet {
    std::mutex lock;
    std::unordered_set<const HCURSOR__*> live;
    HCURSOR__ arrow;
    HCURSOR__ wait;
    CursorSet() {
        arrow.system = true;
        arrow.which = platform::SystemCursor::Arrow;
        arrow.name = "IDC_ARROW";
        wait.system = true;
        wait.which = platform::SystemCursor::Wait;
        wait.name = "IDC_WAIT";
        live.insert(&arrow);
        live.insert(&wait);
    }
};

CursorSet& Cursors() {
    static CursorSet* cursors = new CursorSet;  // system cursors are never freed
    return *cursors;
}

// Shared by cursors and icons: an icon becomes the same object with its hot spot left at the
// default. The caller owns the result until DestroyCursor.
HCURSOR FromResource(LPCSTR name, LPCSTR type, bool withHotSpot) {
    const EmbeddedResource* entry = platform::core::FindEmbeddedResource(name, type);
    if (entry == nullptr) return nullptr;
    // Without this check entry->size - skip would wrap around for a resource shorter than four
    // bytes, and the hot spot would be read past its end.
    if (withHotSpot && entry->size < kHotSpotBytes) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const std::size_t skip = withHotSpot ? kHotSpotBytes : 0;
    platform::core::DecodedImage image;
    if (!platform::core::DecodeBmp(entry->data + skip, entry->size - skip, image)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    auto* cursor = new HCURSOR__;
    cursor->name = entry->name != nullptr ? entry->name : "#" + std::to_string(entry->id);
    cursor->pixels = std::move(image.pixels);
    cursor->image.width = image.width;
    cursor->image.height = image.height;
    if (withHotSpot) {
        const unsigned char* d = entry->data;
        // Bytes 05 00 give 5. A hot spot outside the picture is pulled to its last column or row,
        // so 40 in a picture 32 wide becomes 31.
        cursor->image.hotX = std::min(d[0] | (d[1] << 8), image.width - 1);
        cursor->image.hotY = std::min(d[2] | (d[3] << 8), image.height - 1);
    }
    // The pointer is taken only after the pixels have been moved in. Resizing cursor->pixels later
    // would leave it dangling.
    cursor->image.pixels = cursor->pixels.data();
    CursorSet& cursors = Cursors();
    std::lock_guard guard(cursors.lock);
    cursors.live.insert(cursor);
    return cursor;
}

}  // namespace

namespace platform::core {

// The handle is compared by address and not dereferenced, so a stale or made-up value simply
// yields null.
HCURSOR__* FindCursor(HCURSOR handle) {
    CursorSet& cursors = Cursors();
    std::lock_guard guard(cursors.lock);
    return handle != nullptr && cursors.live.count(handle) != 0 ? handle : nullptr;
}

}  // namespace platform::core

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (IS_INTRESOURCE(name)) {
        const auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
        if (id == IDC_ARROW_ID) return &Cursors().arrow;
        if (id == IDC_WAIT_ID) return &Cursors().wait;
    }
    // Integer names other than the two system ids also end up here and are looked up as resources.
    // Type 1 is a cursor, type 3 in LoadIconA an icon.
    return FromResource(name, MAKEINTRESOURCEA(1), true);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return FromResource(name, MAKEINTRESOURCEA(3), false);
}

BOOL DestroyCursor(HCURSOR handle) {
    CursorSet& cursors = Cursors();
    {
        std::lock_guard guard(cursors.lock);
        if (handle == nullptr || cursors.live.count(handle) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Destroying a system cursor reports success but leaves it live, as everyone shares it.
        if (handle->system) return TRUE;
        cursors.live.erase(handle);
    }
    delete handle;
    return TRUE;
}
