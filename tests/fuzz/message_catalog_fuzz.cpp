// Any bytes as a message catalogue: the reader must refuse them or read them without reading outside
// them, and every text it finds must end inside its own copy.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/language/message_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto catalog = MessageCatalog::FromMo(data, size);
    if (!catalog) return 0;
    // Look up a few texts the bytes themselves hold, and some they need not.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at < size && at < 256; at += 7) {
        const std::string_view text = bytes.substr(at, std::min<std::size_t>(12, size - at));
        if (const char* found = catalog->Find(text)) (void)std::strlen(found);
    }
    for (const char* text : {"", "Cat", "OK", "Cancel"}) {
        if (const char* found = catalog->Find(text)) (void)std::strlen(found);
    }
    return 0;
}
