// The catalogue reader over files msgfmt wrote from fixtures/catalogue.po, in both byte orders, and
// over copies of them damaged by hand.
#include "platform/language/message_catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Opening is checked with EXPECT, since ASSERT cannot be used in a function that returns a value.
// A file that fails to open is reported and read as empty bytes.
Bytes ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Read once and shared by the tests, hence const: a test that changes bytes takes its own copy
// first.
const Bytes& Little() {
    static const Bytes bytes = ReadFile(PINTALOO_CATALOGUE_LITTLE);
    return bytes;
}

// The header's and the tables' words, in the file's own (little-endian) order.
std::uint32_t Word(const Bytes& bytes, std::size_t offset) {
    // Copied with memcpy because an offset need not be aligned for a 32-bit read. Nothing checks
    // the offset: four bytes must remain from it on.
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}
void SetWord(Bytes& bytes, std::size_t offset, std::uint32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }

// The offset of the (length, offset) pair of the `index`th English text, or of its translation.
std::size_t EnglishPair(const Bytes& bytes, std::uint32_t index) { return Word(bytes, 12) + index * 8; }
// Header word 16 holds where this table starts and each pair takes 8 bytes, so index 3 lies 24
// bytes in. The same index in both tables joins a text to its translation.
std::size_t TranslationPair(const Bytes& bytes, std::uint32_t index) { return Word(bytes, 16) + index * 8; }

// The index of `english` in the file's tables.
std::uint32_t IndexOf(const Bytes& bytes, const std::string& english) {
    for (std::uint32_t i = 0; i < Word(bytes, 8); ++i) {
        const std::size_t pair = EnglishPair(bytes, i);
        // The lengths are compared first, so a longer text that merely begins with the wanted one
        // does not match.
        if (Word(bytes, pair) == english.size() &&
            std::memcmp(bytes.data() + Word(bytes, pair + 4), english.data(), english.size()) == 0)
            return i;
    }
    // The failure does not stop the test, so an index is still returned for the caller to go on
    // with.
    ADD_FAILURE() << english << " is not in the fixture";
    return 0;
}

struct Lookup {
    const char* english;
    const char* translation;  // null: none
};

constexpr Lookup kLookups[] = {
    {"Cat", "Katze"},
    {"Dog", "Hund"},
    {"Print", "Drucken"},
    {"Zebra", "\xc5\xb9rebi\xc4\x99 i \xc5\xbc\xc3\xb3\xc5\x82w"},  // UTF-8 as the catalogue holds it
    {"Not translated yet", nullptr},
    {"Unsure", nullptr},  // fuzzy: msgfmt leaves it out
    {"Mouse", nullptr},
    {"cat", nullptr},     // exact text only
    {"Ca", nullptr},      // a prefix of an English text
    {"Cat ", nullptr},
    {"", nullptr},        // the empty text names the catalogue's header, not a translation
};

// An ASSERT here leaves only this helper; the calling test carries on after it.
void ExpectLookups(const MessageCatalog& catalog) {
    for (const Lookup& lookup : kLookups) {
        const char* found = catalog.Find(lookup.english);
        if (lookup.translation == nullptr) {
            EXPECT_EQ(found, nullptr) << lookup.english;
        } else {
            ASSERT_NE(found, nullptr) << lookup.english;
            EXPECT_STREQ(found, lookup.translation) << lookup.english;
        }
    }
}

TEST(MessageCatalog, FindsTranslationsInBothByteOrders) {
    // Both files come from the same source, so one table of expected lookups serves for either
    // byte order.
    for (const char* path : {PINTALOO_CATALOGUE_LITTLE, PINTALOO_CATALOGUE_BIG}) {
        SCOPED_TRACE(path);
        const Bytes bytes = ReadFile(path);
        const auto catalog = MessageCatalog::FromMo(bytes.data(), bytes.size());
        ASSERT_TRUE(catalog.has_value());
        ExpectLookups(*catalog);
    }
}

TEST(MessageCatalog, KeepsItsOwnCopyOfTheBytes) {
    Bytes bytes = Little();
    auto catalog = MessageCatalog::FromMo(bytes.data(), bytes.size());
    ASSERT_TRUE(catalog.has_value());
    // The source is wiped before the copy is made and the first catalogue destroyed before the
    // lookups. A catalogue pointing into the caller's buffer, or a copy pointing into the
    // original's storage, would fail them.
    std::fill(bytes.begin(), bytes.end(), 0);
    const MessageCatalog copied = *catalog;
    catalog.reset();
    ExpectLookups(copied);
}

TEST(MessageCatalog, DoesNotRelyOnTheFileBeingSorted) {
    Bytes bytes = Little();
    const std::uint32_t cat = IndexOf(bytes, "Cat");
    const std::uint32_t zebra = IndexOf(bytes, "Zebra");
    // Whole pairs are swapped in both tables while the texts stay where they are. Each English
    // text keeps its translation, but Cat and Zebra change places, so a search trusting the file's
    // order could miss them.
    for (auto pair : {EnglishPair, TranslationPair}) {
        Bytes first(bytes.begin() + pair(bytes, cat), bytes.begin() + pair(bytes, cat) + 8);
        std::copy_n(bytes.begin() + pair(bytes, zebra), 8, bytes.begin() + pair(bytes, cat));
        std::copy(first.begin(), first.end(), bytes.begin() + pair(bytes, zebra));
    }
    const auto catalog = MessageCatalog::FromMo(bytes.data(), bytes.size());
    ASSERT_TRUE(catalog.has_value());
    ExpectLookups(*catalog);
}

TEST(MessageCatalog, AnEmptyTranslationIsNone) {
    Bytes bytes = Little();
    // Only the length becomes 0; the offset still points at the old text.
    SetWord(bytes, TranslationPair(bytes, IndexOf(bytes, "Dog")), 0);
    // Keep the emptied text NUL-terminated where its length now ends.
    bytes[Word(bytes, TranslationPair(bytes, IndexOf(bytes, "Dog")) + 4)] = '\0';
    const auto catalog = MessageCatalog::FromMo(bytes.data(), bytes.size());
    ASSERT_TRUE(catalog.has_value());
    EXPECT_EQ(catalog->Find("Dog"), nullptr);
    EXPECT_STREQ(catalog->Find("Cat"), "Katze");
}

TEST(MessageCatalog, RefusesEveryCutOfTheFile) {
    const Bytes& bytes = Little();
    // The longest cut lacks just the last byte, and that must be refused too.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(MessageCatalog::FromMo(bytes.data(), size).has_value()) << "cut at " << size;
    EXPECT_FALSE(MessageCatalog::FromMo(nullptr, 0).has_value());
}

TEST(MessageCatalog, RefusesADamagedFile) {
    struct Damage {
        const char* what;
        void (*apply)(Bytes&);
    };
    // Two of the offsets are chosen to wrap in 32 bits: 0xfffffff8 plus one 8-byte pair gives 0,
    // and 0xffffffff plus a length of 5 gives 4, both of which would look inside the file. In the
    // last case the length is one short, so the byte where the NUL belongs is the text's own last
    // letter.
    const Damage damages[] = {
        {"not a catalogue", [](Bytes& b) { SetWord(b, 0, 0x12345678u); }},
        {"a later major revision", [](Bytes& b) { SetWord(b, 4, 0x00020000u); }},
        {"more texts than the tables hold", [](Bytes& b) { SetWord(b, 8, 0x10000000u); }},
        {"the English table past the end", [](Bytes& b) { SetWord(b, 12, static_cast<std::uint32_t>(b.size())); }},
        {"the translation table past the end", [](Bytes& b) { SetWord(b, 16, 0xfffffff8u); }},
        {"a text past the end", [](Bytes& b) { SetWord(b, EnglishPair(b, 1) + 4, static_cast<std::uint32_t>(b.size())); }},
        {"a text whose offset wraps", [](Bytes& b) { SetWord(b, TranslationPair(b, 1) + 4, 0xffffffffu); }},
        {"a text running past the end",
         [](Bytes& b) { SetWord(b, TranslationPair(b, 1), static_cast<std::uint32_t>(b.size())); }},
        {"a text without its NUL", [](Bytes& b) { SetWord(b, EnglishPair(b, 2), Word(b, EnglishPair(b, 2)) - 1); }},
    };
    for (const Damage& damage : damages) {
        // A fresh copy for each case, so that a refusal is due to that one damage.
        Bytes bytes = Little();
        damage.apply(bytes);
        EXPECT_FALSE(MessageCatalog::FromMo(bytes.data(), bytes.size()).has_value()) << damage.what;
    }
}

}  // namespace
