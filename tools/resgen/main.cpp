// Generates the program's embedded resources and its pristine data (pages and song).
//   pintaloo_resgen embed ART_DIR PAGES_DIR OUT_DIR ICON_PNG CONTACT_PNG [CATALOGUE.mo...]
//     (with catalogues, also languages-contact.png beside CONTACT_PNG)
//   pintaloo_resgen data PAGES_DIR DATA_DIR CONTACT_PNG
//   pintaloo_resgen icons ART_DIR ICON_DIR
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/resgen/art.h"
#include "tools/resgen/catalogues.h"
#include "tools/resgen/page_art.h"
#include "tools/resgen/resource_set.h"
#include "tools/resgen/song.h"
#include "tools/resgen/sound_table.h"
#include "tools/resgen/sounds.h"
#include "tools/resgen/strings_table.h"
#include "tools/resgen/svg_render.h"
#include "tools/resgen/translated_art.h"

namespace {

using namespace resgen;

// Builds all resources in memory and writes the embedding at the end. The order of the steps
// matters: AddScreens fills the backdrops that the later steps draw on, and AddTitles adds the
// English strip with which the translated pictures are compared.
int Embed(const std::string& artDir, const std::string& pagesDir, const std::string& outDir,
          const std::string& iconPng, const std::string& contactPng, const std::vector<std::string>& moFiles) {
    const ArtSources src{artDir, pagesDir};
    const std::optional<std::vector<Catalogue>> catalogues = ReadCatalogues(moFiles);
    // The catalogues are read first, so a wrong file name stops the run before anything is
    // rendered or written.
    if (!catalogues) return 1;
    ResourceSet resources;
    Image contact(2400, 2700, {120, 120, 120, 255});
    Backdrops backdrops;
    if (!AddScreens(src, resources, contact, iconPng, backdrops)) return 1;
    if (!AddTitles(src, resources, contact, backdrops)) return 1;
    if (!AddButtons(src, resources, contact, backdrops)) return 1;
    if (!AddSwatches(src, resources, contact, backdrops)) return 1;
    // Beside the resources' own contact sheet, the languages' title strips and About pictures.
    const std::string languagesContact =
        catalogues->empty() ? "" : (std::filesystem::path(contactPng).parent_path() / "languages-contact.png").string();
    // This also runs without catalogues, then with an empty list and an empty path for the sheet.
    if (!AddTranslatedPictures(src, *catalogues, backdrops, resources, languagesContact)) return 1;
    // Sounds are numbered from 1 up to and including kCount; the clearing sound is added apart,
    // under a name.
    for (int number = 1; number <= sounds::kCount; ++number) resources.addNumbered("WAVE", number, MakeSound(number));
    resources.addNamed("WAVE", "CLEARWAVE", MakeSound(sounds::kClear));
    // The text's bytes are stored without the terminating zero.
    for (const StringEntry& s : kStrings)
        resources.addNumbered("STRING", s.id, std::vector<std::uint8_t>(s.text, s.text + std::strlen(s.text)));
    for (const Catalogue& c : *catalogues) resources.addNamed("CATALOG", c.language, c.mo);
    // outDir is used only here, so a failure in an earlier step leaves the previous embedding as
    // it was.
    if (!resources.writeEmbedding(outDir)) return 1;
    return WritePng(contactPng, contact) ? 0 : 1;
}

// Renders the 26 pages into DATA_DIR/SaveQZ20, writes the song beside that folder and draws a
// sheet of all pages. A page that cannot be read, rendered or written ends the run at once; one
// with an unsuitable number of areas does not.
int Data(const std::string& pagesDir, const std::string& dataDir, const std::string& contactPng) {
    const std::filesystem::path pageFolder = std::filesystem::path(dataDir) / "SaveQZ20";
    std::error_code ec;
    // A folder that already exists is no error, so the data can be made again in place.
    std::filesystem::create_directories(pageFolder, ec);
    if (ec) {
        std::fprintf(stderr, "resgen: cannot create %s\n", pageFolder.c_str());
        return 1;
    }
    // four pages a row, at half size
    Image contact(4 * 430, 7 * 302, {120, 120, 120, 255});
    bool ok = true;
    for (int number = 0; number < 26; ++number) {
        char name[16];
        // The names run from p0000 to p0025.
        std::snprintf(name, sizeof name, "p%04d", number);
        auto svg = ReadText(pagesDir + "/" + name + ".svg");
        if (!svg) return 1;
        auto art = RenderPage(*svg, name);
        if (!art) return 1;
        // This goes before the counting and the encoding, so that both work on the page as it is
        // after the gaps are closed.
        const int gaps = CloseNarrowGaps(*art);
        const AreaCounts areas = CountAreas(*art);
        // The page is still written and the loop goes on, so one run reports every unsuitable
        // page; only the exit status turns to 1.
        if (areas.large < 5 || areas.large > 40) {
            std::fprintf(stderr, "resgen: %s has %d large areas (5 to 40 wanted)\n", name, areas.large);
            ok = false;
        }
        std::printf("%s: %d areas, %d small, %d gaps closed\n", name, areas.large, areas.small, gaps);
        if (!WriteFile((pageFolder / (std::string(name) + ".q20")).string(), EncodeLineArtPage(*art))) return 1;
        Image half(422, 294);
        for (int y = 0; y < 294; ++y)
            for (int x = 0; x < 422; ++x) {
                // A pixel of the small picture is black if any of its four source pixels is ink,
                // so lines one pixel thick survive the halving. Pixel (10, 5) looks at columns 20
                // and 21 of rows 10 and 11.
                const bool ink = art->isInk(2 * x, 2 * y) || art->isInk(2 * x + 1, 2 * y) ||
                                 art->isInk(2 * x, 2 * y + 1) || art->isInk(2 * x + 1, 2 * y + 1);
                half.at(x, y) = ink ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
            }
        // Cells of 430 x 302 leave 4 pixels around each 422 x 294 picture. Page 5 falls in column
        // 1, row 1, at (434, 306); page 25 is in the seventh and last row.
        contact.paste(half, (number % 4) * 430 + 4, (number / 4) * 302 + 4);
    }
    if (!WriteFile(dataDir + "/zirko20.mid", MakeSong())) return 1;
    if (!WritePng(contactPng, contact)) return 1;
    return ok ? 0 : 1;
}

// The icon at the sizes a desktop's icon theme asks for, as ICON_DIR/NxN/pintaloo.png.
int Icons(const std::string& artDir, const std::string& iconDir) {
    // The pages folder stays empty because RenderArt reads only from the art folder.
    const ArtSources src{artDir, {}};
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(iconDir) / sizeName;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        auto icon = RenderArt(src, "icon.svg", size, size);
        // The folder's error is looked at only here, so that one message serves all three
        // failures. Icons of the sizes already done remain.
        if (ec || !icon || !WritePng((folder / "pintaloo.png").string(), *icon)) {
            std::fprintf(stderr, "resgen: cannot write the %s icon in %s\n", sizeName.c_str(), iconDir.c_str());
            return 1;
        }
    }
    return 0;
}

// The site's icons in OUT_DIR: the plain icon at 192 and 512 px; a maskable one whose picture lies
// within the middle circle that every launcher's mask keeps, on an opaque ground; the Apple touch
// icon, opaque (the system fills a transparent one with black).
int WebIcons(const std::string& artDir, const std::string& outDir) {
    const ArtSources src{artDir, {}};
    const Rgba ground{255, 255, 255, 255};
    struct Made {
        const char* name;
        int size;
        double picture;  // of the side
        bool opaque;
    };
    static constexpr Made kIcons[] = {
        {"icon-192.png", 192, 1.0, false},
        {"icon-512.png", 512, 1.0, false},
        // The safe circle is 80% of the side; the round picture fits it at 70%.
        {"icon-maskable-512.png", 512, 0.70, true},
        {"apple-touch-icon.png", 180, 0.84, true},
    };
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (const Made& m : kIcons) {
        // Adding 0.5 rounds to the nearest pixel: 512 * 0.70 = 358.4 gives 358, and the picture
        // then sits (512 - 358) / 2 = 77 pixels from the left and top.
        const int side = static_cast<int>(m.size * m.picture + 0.5);
        // The drawing is rendered at its final size, so no picture is scaled afterwards.
        auto picture = RenderArt(src, "icon.svg", side, side);
        // On the opaque ground blend keeps alpha at 255 everywhere; on the transparent one it
        // takes over the picture's own colours and alpha.
        Image icon(m.size, m.size, m.opaque ? ground : Rgba{0, 0, 0, 0});
        // A failed rendering is passed over here and caught just below, before the bare ground
        // could be written as an icon.
        if (picture) icon.blend(*picture, (m.size - side) / 2, (m.size - side) / 2);
        if (ec || !picture || !WritePng(outDir + "/" + m.name, icon)) {
            std::fprintf(stderr, "resgen: cannot write %s in %s\n", m.name, outDir.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Five operands are required and all further ones are catalogues; with exactly seven arguments
    // the list is empty. The other commands take an exact number.
    if (argc >= 7 && std::strcmp(argv[1], "embed") == 0)
        return Embed(argv[2], argv[3], argv[4], argv[5], argv[6], std::vector<std::string>(argv + 7, argv + argc));
    if (argc == 5 && std::strcmp(argv[1], "data") == 0) return Data(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "icons") == 0) return Icons(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "web-icons") == 0) return WebIcons(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: pintaloo_resgen embed ART_DIR PAGES_DIR OUT_DIR ICON_PNG CONTACT_PNG [CATALOGUE.mo...]\n"
                 "       pintaloo_resgen data PAGES_DIR DATA_DIR CONTACT_PNG\n"
                 "       pintaloo_resgen icons ART_DIR ICON_DIR\n"
                 "       pintaloo_resgen web-icons ART_DIR OUT_DIR\n");
    // A wrong call gives 2, while a command that fails gives 1, so a build script can tell them
    // apart.
    return 2;
}
