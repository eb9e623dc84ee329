// A gettext message catalogue (a compiled .mo file): the English texts and their translations.
// Read at build time by resgen and at run time by the program, so it uses nothing but C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class MessageCatalog {
public:
    // The catalogue in `data` (copied), in either byte order; nothing when the bytes are not a
    // catalogue or any of its tables or texts lies outside them (a cut or damaged file).
    static std::optional<MessageCatalog> FromMo(const void* data, std::size_t size);

    // The translation of `english` (NUL-terminated, valid while the catalogue lives); null when the
    // catalogue has none or an empty one. The catalogue's header (the empty text) is no translation.
    const char* Find(std::string_view english) const;

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::uint32_t english;  // offsets into m_bytes
        std::uint32_t englishLength;
        std::uint32_t translation;
        std::uint32_t translationLength;
    };

    std::string_view English(const Entry& entry) const {
        return {m_bytes.data() + entry.english, entry.englishLength};
    }

    std::vector<char> m_bytes;
    std::vector<Entry> m_entries;  // sorted by English text, so a file's own order is not trusted
};
