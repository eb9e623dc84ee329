// The resources as resgen makes them with a language's catalogue (a small German fixture): the
// catalogue itself is embedded, and the English resources stay exactly what they are without one.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resource_table.h"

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

}  // namespace
