// The language in use: chosen by code among the embedded catalogues, Tr's translations and the
// string table's texts in that language.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/platform.h"
#include "platform/resources/resource_store.h"

namespace {

std::vector<unsigned char> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<unsigned char> kGerman = ReadFile(PINTALOO_CATALOGUE_LITTLE);
const std::vector<unsigned char> kDamaged(kGerman.begin(), kGerman.end() - 1);
constexpr char kCat[] = "Cat";
constexpr char kZebra[] = "Zebra";
constexpr char kMouse[] = "Mouse";

auto Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// German, and a Polish catalogue cut short, beside three string-table texts.
const EmbeddedResource kTable[] = {
    {"CATALOG", "de", -1, kGerman.data(), kGerman.size()},
    {"CATALOG", "pl", -1, kDamaged.data(), kDamaged.size()},
    {"STRING", nullptr, 7, Bytes(kCat), 3},
    {"STRING", nullptr, 8, Bytes(kMouse), 5},
    {"STRING", nullptr, 9, Bytes(kZebra), 5},
};

class ProgramLanguage : public testing::Test {
protected:
    void SetUp() override { platform::core::SetResourceTable(kTable, std::size(kTable)); }
    void TearDown() override {
        SetProgramLanguage("en");
        platform::core::SetResourceTable(nullptr, 0);
    }
};

std::string LoadString(UINT id, int size = 512) {
    std::vector<char> buffer(static_cast<std::size_t>(size), 'x');
    const int length = LoadStringA(nullptr, id, buffer.data(), size);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer.data())));
    return buffer.data();
}

TEST_F(ProgramLanguage, ChoosesByCode) {
    struct Case {
        const char* code;
        const char* language;
    };
    const Case cases[] = {
        {"de", "de"},
        {"de_AT", "de"},          // a region falls back to its language
        {"DE_at.UTF-8", "de"},
        {"en", "en"},
        {"en_US", "en"},
        {"xx", "en"},             // no catalogue: English
        {"pl", "en"},             // a damaged catalogue is none
        {"pl_PL", "en"},
    };
    for (const Case& test : cases) {
        SetProgramLanguage(test.code);
        EXPECT_STREQ(::ProgramLanguage(), test.language) << test.code;
    }
}

TEST_F(ProgramLanguage, TranslatesInTheChosenLanguage) {
    SetProgramLanguage("de");
    EXPECT_STREQ(Tr(kCat), "Katze");
    EXPECT_EQ(Tr(kMouse), kMouse);  // no translation: the English itself
    EXPECT_EQ(Tr(""), std::string(""));
    EXPECT_EQ(LoadString(7), "Katze");
    EXPECT_EQ(LoadString(8), "Mouse");

    SetProgramLanguage("en");
    EXPECT_EQ(Tr(kCat), kCat);
    EXPECT_EQ(LoadString(7), "Cat");
}

TEST_F(ProgramLanguage, ATranslationStaysValidAfterTheLanguageChanges) {
    SetProgramLanguage("de");
    const char* katze = Tr(kCat);
    SetProgramLanguage("en");
    SetProgramLanguage("de_CH");
    EXPECT_STREQ(katze, "Katze");
    EXPECT_EQ(Tr(kCat), katze);
}

TEST_F(ProgramLanguage, CutsAStringTableTextBeforeALetter) {
    SetProgramLanguage("de");
    // "Źrebię i żółw": Ź is two bytes, so a buffer of 2 (one byte and the NUL) holds nothing of it.
    struct Case {
        int size;
        const char* text;
    };
    const Case cases[] = {
        {1, ""},
        {2, ""},
        {3, "\xc5\xb9"},
        {8, "\xc5\xb9rebi"},
        {9, "\xc5\xb9rebi\xc4\x99"},
        {64, "\xc5\xb9rebi\xc4\x99 i \xc5\xbc\xc3\xb3\xc5\x82w"},
    };
    for (const Case& test : cases) EXPECT_EQ(LoadString(9, test.size), test.text) << test.size;
}

}  // namespace
