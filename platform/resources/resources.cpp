// Resources embedded in the executable: lookup by name or number, raw data, bitmaps and strings.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/gdi/public.h"
#include "platform/language/public.h"
#include "platform/resources/picture_patch.h"
#include "platform/resources/resource_store.h"
#include "platform/error.h"
#include "platform/language.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

// The lock guards the pointer and the count as a pair, so that a reader never joins one table's
// pointer to another's count. The entries themselves are borrowed.
struct InstalledTable {
    std::mutex lock;
    const EmbeddedResource* entries = nullptr;
    std::size_t count = 0;
};

// Created at first use and never deleted, so lookups made while other statics are being
// constructed or destroyed still find a live lock.
InstalledTable& Installed() {
    static InstalledTable* table = new InstalledTable;
    return *table;
}

struct StandardType {
    int number;
    const char* name;
};

// The numbers behind the RT_ macros. Types without one, such as "WAVE" and "PATCH", are asked for
// by text.
constexpr StandardType kStandardTypes[] = {{1, "CURSOR"}, {2, "BITMAP"}, {3, "ICON"}, {6, "STRING"}};

// The type's text, or null for a number that names no type the table can hold.
const char* TypeName(LPCSTR type) {
    if (type == nullptr) return nullptr;
    // A real pointer is already the type's text; only small numbers need the table.
    if (!IS_INTRESOURCE(type)) return type;
    const auto number = static_cast<int>(reinterpret_cast<std::uintptr_t>(type));
    for (const StandardType& standard : kStandardTypes) {
        if (standard.number == number) return standard.name;
    }
    return nullptr;
}

// A name of the form "#12" is the number 12; -1 when the text is no such number.
int NumberInName(LPCSTR name) {
    if (name[0] != '#' || name[1] == '\0') return -1;
    char* end = nullptr;
    const long value = std::strtol(name + 1, &end, 10);
    // The whole rest must be digits within 16 bits: "#12" gives 12, while "#12x" stops at the x
    // and "#70000" is too large, so both stay ordinary names.
    if (*end != '\0' || value < 0 || value > 0xFFFF) return -1;
    return static_cast<int>(value);
}

// Resource names and types compare without regard to the case of ASCII letters, in any locale.
bool SameIgnoringCase(const char* a, const char* b) {
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (; *a && *b; ++a, ++b)
        if (fold(static_cast<unsigned char>(*a)) != fold(static_cast<unsigned char>(*b))) return false;
    // The loop ends with at least one text at its end, so the last characters are equal only if
    // both have ended: "Title" does not match "Titles".
    return *a == *b;
}

// A numbered entry has no name and a named one is never found by number. Since "#12" is read as a
// number first, it cannot find an entry whose name is the text "#12".
bool NameMatches(const EmbeddedResource& entry, LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        return entry.name == nullptr && entry.id == static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    }
    const int number = NumberInName(name);
    if (number >= 0) return entry.name == nullptr && entry.id == number;
    return entry.name != nullptr && SameIgnoringCase(entry.name, name);
}

// The entry behind a resource handle, checked against the installed table.
const EmbeddedResource* EntryOf(const void* handle) {
    InstalledTable& table = Installed();
    std::lock_guard guard(table.lock);
    // A handle is the entry's own address. The range check turns away null and handles left from a
    // table that has since been replaced elsewhere in memory, before anything is read through
    // them.
    const auto* entry = static_cast<const EmbeddedResource*>(handle);
    if (table.entries == nullptr || entry < table.entries || entry >= table.entries + table.count) return nullptr;
    return entry;
}

// A picture with text in the language's words: its patch ("Titles@de") over the English picture.
// A language without one, or a patch that cannot be read, leaves the English picture.
void Translate(LPCSTR name, platform::core::DecodedImage& image) {
    const char* language = ProgramLanguage();
    // English is the base picture itself, and a numbered picture has no text to which "@de" could
    // be added.
    if (IS_INTRESOURCE(name) || std::strcmp(language, "en") == 0) return;
    const std::string patchName = std::string(name) + "@" + language;
    const DWORD lastError = GetLastError();
    const EmbeddedResource* patch = platform::core::FindEmbeddedResource(patchName.c_str(), "PATCH");
    SetLastError(lastError);  // a picture without a patch is no failure
    // The result can be ignored because a refused patch leaves the image as it was.
    if (patch != nullptr) platform::core::ApplyPicturePatch(patch->data, patch->size, image);
}

// Only the address matters: it serves as a module handle that is not null.
struct ModuleTag {
    int unused;
} theModule;

}  // namespace

namespace platform::core {

void SetResourceTable(const EmbeddedResource* entries, std::size_t count) {
    InstalledTable& table = Installed();
    std::lock_guard guard(table.lock);
    table.entries = entries;
    // A null table always counts as empty, so the search loop never reads through it.
    table.count = entries != nullptr ? count : 0;
}

// The returned pointer is used after the lock is released, so an installed table must outlive
// every entry handed out from it.
const EmbeddedResource* FindEmbeddedResource(LPCSTR name, LPCSTR type) {
    const char* typeName = TypeName(type);
    if (name == nullptr || typeName == nullptr) {
        SetLastError(name == nullptr ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    InstalledTable& table = Installed();
    std::lock_guard guard(table.lock);
    // Tells the two failures apart: a type with no entries at all, or a type that exists but lacks
    // this name.
    bool typeSeen = false;
    for (std::size_t i = 0; i < table.count; ++i) {
        const EmbeddedResource& entry = table.entries[i];
        if (entry.type == nullptr || !SameIgnoringCase(entry.type, typeName)) continue;
        typeSeen = true;
        if (NameMatches(entry, name)) return &entry;
    }
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

}  // namespace platform::core

// The handle is the entry pointer itself, which LoadResource checks and passes on. Nothing is
// allocated, so nothing needs to be freed.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    const EmbeddedResource* entry = platform::core::FindEmbeddedResource(name, type);
    return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(entry));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    const EmbeddedResource* entry = EntryOf(resource);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return const_cast<EmbeddedResource*>(entry);
}

// The cast only fits the signature: the bytes belong to the constant table and must not be
// written. A bad handle gives null without setting the last error.
void* LockResource(HGLOBAL loaded) {
    const EmbeddedResource* entry = EntryOf(loaded);
    if (entry == nullptr) return nullptr;
    return const_cast<unsigned char*>(entry->data);
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const EmbeddedResource* entry = EntryOf(resource);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return static_cast<DWORD>(entry->size);
}

// Cursors and icons go to their own loaders. Width, height and flags have no effect here, so a
// bitmap keeps the size it is stored with.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
    if (type == IMAGE_CURSOR) return LoadCursorA(instance, name);
    if (type == IMAGE_ICON) return LoadIconA(instance, name);
    if (type != IMAGE_BITMAP) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const EmbeddedResource* entry = platform::core::FindEmbeddedResource(name, RT_BITMAP);
    if (entry == nullptr) return nullptr;
    platform::core::DecodedImage image;
    if (!platform::core::DecodeBmp(entry->data, entry->size, image)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // Comes after decoding, since the patch works on decoded pixels, and before the copy, so that
    // the bitmap receives the translated picture.
    Translate(name, image);
    HBITMAP__* bitmap = platform::core::NewBitmap(image.width, image.height);
    if (bitmap == nullptr) return nullptr;
    // Clears the top byte, which a decoded pixel may carry as alpha: 0xFF123456 becomes
    // 0x00123456.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) bitmap->surface.pixels[i] = image.pixels[i] & 0x00FFFFFFu;
    return bitmap;
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize) {
    if (buffer == nullptr || bufferSize <= 0) return 0;
    // From here on every failure leaves an empty, terminated string in the buffer.
    buffer[0] = '\0';
    if (id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const EmbeddedResource* entry = platform::core::FindEmbeddedResource(MAKEINTRESOURCEA(static_cast<int>(id)), RT_STRING);
    if (entry == nullptr) return 0;
    std::string_view text(reinterpret_cast<const char*>(entry->data), entry->size);
    // The translation is looked up by the English text, not by the id; without one the English
    // text stays.
    if (const char* translated = TranslatedText(text)) text = translated;
    // One byte is kept for the terminator. With a buffer of 4, the bytes 61 62 C3 A9 are cut at 3;
    // the byte there, A9, continues a letter, so the length drops to 2 and "ab" remains.
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(bufferSize - 1));
    // A text cut to the buffer ends before a letter, not inside its UTF-8 bytes.
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    if (length > 0) std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    // The length is in bytes, not letters, and leaves out the terminator.
    return static_cast<int>(length);
}

// The name is ignored: there is one module, whatever is asked for.
HMODULE GetModuleHandleA(LPCSTR name) { return reinterpret_cast<HMODULE>(&theModule); }
