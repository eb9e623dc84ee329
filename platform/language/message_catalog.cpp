// The .mo layout: a header of 32-bit words (magic, revision, count, offset of the English table,
// offset of the translation table, then a hash table this reader does not need), and two tables of
// (length, offset) pairs, each naming a NUL-terminated text.
#include "platform/language/message_catalog.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kMagic = 0x950412deu;
constexpr std::uint32_t kMagicSwapped = 0xde120495u;
constexpr std::size_t kHeaderSize = 20;

struct Reader {
    const unsigned char* bytes;
    std::size_t size;
    bool swapped;

    std::uint32_t Word(std::size_t offset) const {
        const unsigned char* p = bytes + offset;
        if (swapped) return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }

    // The text the table at `table` names as its `index`th, checked to lie inside the file with its
    // terminating NUL: its offset and length, or false.
    bool Text(std::uint64_t table, std::uint32_t index, std::uint32_t& offset, std::uint32_t& length) const {
        const std::uint64_t pair = table + std::uint64_t(index) * 8;
        if (pair + 8 > size) return false;
        length = Word(pair);
        offset = Word(pair + 4);
        return std::uint64_t(offset) + length < size && bytes[std::uint64_t(offset) + length] == '\0';
    }
};

}  // namespace

std::optional<MessageCatalog> MessageCatalog::FromMo(const void* data, std::size_t size) {
    if (data == nullptr || size < kHeaderSize) return std::nullopt;
    Reader reader{static_cast<const unsigned char*>(data), size, false};
    const std::uint32_t magic = reader.Word(0);
    if (magic == kMagicSwapped) {
        reader.swapped = true;
    } else if (magic != kMagic) {
        return std::nullopt;
    }
    // Major revisions 0 and 1 share this layout (1 adds system-dependent texts, which we never write).
    if (reader.Word(4) >> 16 > 1) return std::nullopt;
    const std::uint32_t count = reader.Word(8);
    const std::uint64_t englishTable = reader.Word(12);
    const std::uint64_t translationTable = reader.Word(16);
    if (englishTable + std::uint64_t(count) * 8 > size || translationTable + std::uint64_t(count) * 8 > size)
        return std::nullopt;

    MessageCatalog catalog;
    catalog.m_entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry entry{};
        if (!reader.Text(englishTable, i, entry.english, entry.englishLength) ||
            !reader.Text(translationTable, i, entry.translation, entry.translationLength))
            return std::nullopt;
        catalog.m_entries.push_back(entry);
    }
    const char* first = static_cast<const char*>(data);
    catalog.m_bytes.assign(first, first + size);
    std::stable_sort(catalog.m_entries.begin(), catalog.m_entries.end(),
                     [&](const Entry& a, const Entry& b) { return catalog.English(a) < catalog.English(b); });
    return catalog;
}

const char* MessageCatalog::Find(std::string_view english) const {
    if (english.empty()) return nullptr;
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), english,
                                        [&](const Entry& entry, std::string_view text) { return English(entry) < text; });
    if (found == m_entries.end() || English(*found) != english || found->translationLength == 0) return nullptr;
    return m_bytes.data() + found->translation;
}
