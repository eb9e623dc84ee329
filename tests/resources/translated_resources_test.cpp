// The resources as resgen makes them with a language's catalogue (a small German fixture): the
// catalogue itself is embedded, the English resources stay exactly what they are without one, and
// each picture with a translated text has a patch that changes just what the translation changes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/gdi_bmp.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "platform/resource_table.h"
#include "platform/resources/picture_patch.h"
#include "platform/resources/resource_store.h"

namespace {

const EmbeddedResource* Find(const char* type, const char* name) {
    for (std::size_t i = 0; i < pintaloo_resource_count; ++i) {
        const EmbeddedResource& r = pintaloo_resources[i];
        if (std::strcmp(r.type, type) == 0 && r.name && std::strcmp(r.name, name) == 0) return &r;
    }
    return nullptr;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::vector<unsigned char> Bytes(const EmbeddedResource& r) { return {r.data, r.data + r.size}; }

TEST(TranslatedResources, TheCatalogueIsEmbeddedByItsLanguage) {
    const EmbeddedResource* catalogue = Find("CATALOG", "de");
    ASSERT_NE(catalogue, nullptr);
    const std::vector<unsigned char> mo = ReadFile(PINTALOO_FIXTURE_MO);
    ASSERT_FALSE(mo.empty());
    EXPECT_EQ(Bytes(*catalogue), mo);
    EXPECT_EQ(Find("CATALOG", "fr"), nullptr);
}

// A catalogue only adds: every English picture is the one a build without catalogues makes.
TEST(TranslatedResources, EnglishPicturesAreUnchanged) {
    for (const char* name : {"Titles", "AboutTextFrame", "EndingScrn", "IntroScr", "TopBottomBorder"}) {
        SCOPED_TRACE(name);
        const EmbeddedResource* picture = Find("BITMAP", name);
        ASSERT_NE(picture, nullptr);
        const std::vector<unsigned char> english =
            ReadFile(std::string(PINTALOO_ENGLISH_BLOBS) + "/BITMAP_" + name + ".bin");
        ASSERT_FALSE(english.empty());
        EXPECT_TRUE(Bytes(*picture) == english);
    }
}

platform::core::DecodedImage Decoded(const char* name) {
    platform::core::DecodedImage image;
    const EmbeddedResource* picture = Find("BITMAP", name);
    EXPECT_NE(picture, nullptr);
    if (picture) {
        EXPECT_TRUE(platform::core::DecodeBmp(picture->data, picture->size, image));
    }
    return image;
}

// Whether two pictures differ inside a rectangle.
bool Differ(const platform::core::DecodedImage& a, const platform::core::DecodedImage& b, int left, int top,
            int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (a.pixels[y * a.width + x] != b.pixels[y * b.width + x]) return true;
    return false;
}

TEST(TranslatedResources, TitlePatchChangesTheTranslatedCellsOnly) {
    const platform::core::DecodedImage english = Decoded("Titles");
    platform::core::DecodedImage german = english;
    const EmbeddedResource* patch = Find("PATCH", "Titles@de");
    ASSERT_NE(patch, nullptr);
    ASSERT_TRUE(platform::core::ApplyPicturePatch(patch->data, patch->size, german));
    // The fixture translates "Cat" (cell 1) and "Butterfly" (cell 13); "Duck", "Dog"... stay.
    for (int cell = 0; cell < 52; ++cell) {
        SCOPED_TRACE(cell);
        const bool translated = cell == 1 || cell == 13;
        EXPECT_EQ(Differ(english, german, 0, cell * 48, 196, cell * 48 + 48), translated);
    }
}

TEST(TranslatedResources, AboutAndEndingPatchesChangeTheirTextsOnly) {
    struct Case {
        const char* picture;
        int textTop, textBottom;  // the rows of the translated text
    } const cases[] = {
        {"AboutTextFrame", 76, 100},  // "colouring for little artists"; "Pintaloo" above stays
        {"EndingScrn", 20, 140},      // "Bye-bye!"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const platform::core::DecodedImage english = Decoded(c.picture);
        platform::core::DecodedImage german = english;
        const EmbeddedResource* patch = Find("PATCH", (std::string(c.picture) + "@de").c_str());
        ASSERT_NE(patch, nullptr);
        ASSERT_TRUE(platform::core::ApplyPicturePatch(patch->data, patch->size, german));
        EXPECT_TRUE(Differ(english, german, 0, c.textTop, english.width, c.textBottom));
        EXPECT_FALSE(Differ(english, german, 0, 0, english.width, c.textTop));
        EXPECT_FALSE(Differ(english, german, 0, c.textBottom, english.width, english.height));
    }
    EXPECT_EQ(Find("PATCH", "IntroScr@de"), nullptr) << "a picture without text has no patch";
}

// The picture LoadImageA gives in each language: the fixture's German has a patch, French has no
// catalogue (English), and English is the bitmap as it is.
TEST(TranslatedResources, LoadImageLaysTheProgramLanguagesPatch) {
    platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count);
    const platform::core::DecodedImage english = Decoded("Titles");
    platform::core::DecodedImage german = english;
    const EmbeddedResource* patch = Find("PATCH", "Titles@de");
    ASSERT_NE(patch, nullptr);
    ASSERT_TRUE(platform::core::ApplyPicturePatch(patch->data, patch->size, german));
    struct Case {
        const char* language;
        const platform::core::DecodedImage* expected;
    } const cases[] = {{"de", &german}, {"fr", &english}, {"en", &english}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetProgramLanguage(c.language);
        auto* bitmap = static_cast<HBITMAP__*>(LoadImageA(nullptr, "titles", IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->surface.pixels.size(), c.expected->pixels.size());
        bool same = true;
        for (std::size_t i = 0; i < c.expected->pixels.size(); ++i)
            same = same && bitmap->surface.pixels[i] == (c.expected->pixels[i] & 0x00FFFFFFu);
        EXPECT_TRUE(same);
        DeleteObject(bitmap);
    }
    SetProgramLanguage("en");
    platform::core::SetResourceTable(nullptr, 0);
}

}  // namespace
