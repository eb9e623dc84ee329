#include "tools/resgen/translated_art.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/language/public.h"
#include "tools/resgen/indexed_png.h"
#include "tools/resgen/picture_patch.h"
#include "tools/resgen/svg_render.h"
#include "tools/resgen/title_layout.h"

namespace resgen {
namespace {

// A picture whose texts are translated: the SVG file, its size, the English texts left as they are
// and the box every text's ink must stay inside.
struct TextPicture {
    const char* resource;
    const char* file;
    int width, height;
    Box textBox;
    std::vector<std::string> untranslated;
};

const TextPicture kAbout{"AboutTextFrame", "about.svg", 360, 360, {18, 14, 342, 346}, {"Pintaloo"}};
// Above the rainbow's outer arc.
const TextPicture kEnding{"EndingScrn", "ending.svg", 1024, 768, {24, 8, 1000, 200}, {}};

std::string Translated(const MessageCatalog& catalogue, const std::string& english) {
    const char* text = catalogue.Find(english);
    return text ? text : english;
}

// The texts of an SVG file's <text> elements, each with the place of its opening tag.
struct SvgText {
    std::size_t tag;      // where "<text" starts
    std::size_t content;  // where the text starts
    std::string english;
};

std::vector<SvgText> TextsOf(const std::string& svg) {
    std::vector<SvgText> texts;
    for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
        const std::size_t open = svg.find('>', at);
        const std::size_t close = svg.find("</text>", open);
        if (open == std::string::npos || close == std::string::npos) break;
        texts.push_back({at, open + 1, svg.substr(open + 1, close - open - 1)});
    }
    return texts;
}

// The design's font size of a text element, 0 when its tag has none.
int FontSizeOf(const std::string& svg, const SvgText& text) {
    const std::string tag = svg.substr(text.tag, text.content - text.tag);
    const std::size_t at = tag.find("font-size=\"");
    return at == std::string::npos ? 0 : std::atoi(tag.c_str() + at + 11);
}

// The SVG with each text replaced (by its index) and set at its size; texts are written back to front
// so that the places found in the English file hold.
std::string WithTexts(std::string svg, const std::vector<SvgText>& texts, const std::vector<std::string>& shown,
                      const std::vector<int>& sizes) {
    for (std::size_t i = texts.size(); i-- > 0;) {
        const SvgText& text = texts[i];
        svg.replace(text.content, text.english.size(), shown[i]);
        std::string tag = svg.substr(text.tag, text.content - text.tag);
        const std::size_t at = tag.find("font-size=\"");
        if (at != std::string::npos) {
            const std::size_t end = tag.find('"', at + 11);
            tag.replace(at + 11, end - at - 11, std::to_string(sizes[i]));
            svg.replace(text.tag, text.content - text.tag, tag);
        }
    }
    return svg;
}

std::optional<Image> RenderOnWhite(const std::string& svg, const TextPicture& picture) {
    auto image = RenderSvg(svg, picture.width, picture.height, picture.file);
    if (!image) return std::nullopt;
    return Opaque(*image, {255, 255, 255, 255});
}

// The picture in a language: each translated text at the design's size, or smaller (to three
// quarters of it) when it would run out of the picture's text box.
std::optional<Image> TranslatePicture(const ArtSources& src, const TextPicture& picture, const std::string& language,
                                      const MessageCatalog& catalogue) {
    const auto svg = ReadText(src.artDir + "/" + picture.file);
    if (!svg) return std::nullopt;
    const std::vector<SvgText> texts = TextsOf(*svg);
    std::vector<std::string> english, shown;
    std::vector<int> sizes;
    for (const SvgText& text : texts) {
        english.push_back(text.english);
        // A name stays as it is, and so does a text its element marks translate="no".
        bool kept = svg->substr(text.tag, text.content - text.tag).find("translate=\"no\"") != std::string::npos;
        for (const std::string& name : picture.untranslated) kept = kept || name == text.english;
        shown.push_back(kept ? text.english : EscapeXml(Translated(catalogue, text.english)));
        sizes.push_back(FontSizeOf(*svg, text));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (shown[i] == english[i]) continue;
        const int designSize = sizes[i];
        if (designSize == 0) {
            std::fprintf(stderr, "resgen: %s: the text \"%s\" has no font-size of its own to fit it by\n",
                         picture.file, english[i].c_str());
            return std::nullopt;
        }
        // Measured alone: the picture without this text against the picture with it.
        std::vector<std::string> without = english;
        without[i].clear();
        const auto bare = RenderOnWhite(WithTexts(*svg, texts, without, sizes), picture);
        if (!bare) return std::nullopt;
        std::vector<std::string> with = english;
        with[i] = shown[i];
        bool fits = false;
        std::optional<Box> ink;
        for (int size = designSize; !fits && size * 4 >= designSize * 3; --size) {
            sizes[i] = size;
            const auto drawn = RenderOnWhite(WithTexts(*svg, texts, with, sizes), picture);
            if (!drawn) return std::nullopt;
            ink = DifferingBox(*bare, *drawn);
            fits = !ink || ink->within(picture.textBox);
        }
        if (!fits) {
            std::fprintf(stderr,
                         "resgen: %s: \"%s\" (for \"%s\") does not fit the %s picture's text box (%d x %d px) "
                         "even at %d px: it takes %d x %d px; po/%s.po needs a shorter one\n",
                         language.c_str(), Translated(catalogue, english[i]).c_str(), english[i].c_str(),
                         picture.resource, picture.textBox.width(), picture.textBox.height(), sizes[i],
                         ink->width(), ink->height(), language.c_str());
            return std::nullopt;
        }
    }
    return RenderOnWhite(WithTexts(*svg, texts, shown, sizes), picture);
}

std::optional<Image> TranslateTitles(const ArtSources& src, const Backdrops& backdrops, const std::string& language,
                                     const MessageCatalog& catalogue) {
    const auto names = ReadTitleNames(src);
    if (!names) return std::nullopt;
    Image titles = backdrops.titles;
    const TitleRenderer renderer(src, TitleBackdrop(backdrops));
    for (int cell = 0; cell < kTitledCells; ++cell) {
        const std::string& english = (*names)[cell];
        const std::string name = Translated(catalogue, english);
        if (name == english) continue;  // the English cell, as it is
        const std::optional<TitleLayout> layout = renderer.Fitted(name);
        const std::optional<Image> drawn = layout ? renderer.Cell(*layout) : std::nullopt;
        if (!drawn) {
            std::fprintf(stderr,
                         "resgen: %s: the title \"%s\" (for \"%s\", cell %d) does not fit the title cell's box "
                         "(%d x %d px inside the dashed edge) on one line down to %d px nor on two lines; "
                         "po/%s.po needs a shorter one\n",
                         language.c_str(), name.c_str(), english.c_str(), cell, kTitleTextBox.width(),
                         kTitleTextBox.height(), kSmallestTitleSize, language.c_str());
            return std::nullopt;
        }
        titles.paste(*drawn, 0, cell * kTitleCellHeight);
    }
    return titles;
}

void AddPatch(ResourceSet& out, const std::string& name, const std::string& language, const Image& english,
              const Image& translated) {
    std::vector<std::uint8_t> patch = EncodePatch(english, translated);
    if (!patch.empty()) out.addNamed("PATCH", name + "@" + language, std::move(patch));  // empty: nothing changes
}

// One column a language under its code: its title strip in two halves side by side, its About
// picture below.
class LanguageSheet {
public:
    explicit LanguageSheet(int languages)
        : columns_(std::min(languages, 5)),
          sheet_(columns_ * kColumnWidth + kGap, ((languages + columns_ - 1) / columns_) * kColumnHeight + kGap,
                 {120, 120, 120, 255}) {}

    void add(const std::string& language, const Image& titles, const Image& about) {
        const int x = kGap + (count_ % columns_) * kColumnWidth;
        const int y = kGap + (count_ / columns_) * kColumnHeight;
        const std::string label = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"" +
                                  std::to_string(kLabelHeight) +
                                  "\"><text x=\"2\" y=\"22\" font-family=\"DejaVu Sans\" font-weight=\"bold\" "
                                  "font-size=\"22\" fill=\"#ffffff\">" + language + "</text></svg>";
        if (auto drawn = RenderSvg(label, 200, kLabelHeight, "label")) sheet_.blend(*drawn, x, y);
        const int top = y + kLabelHeight;
        const int half = kTitleCellHeight * 13;
        sheet_.paste(titles.crop(0, 0, kTitleCellWidth, half), x, top);
        sheet_.paste(titles.crop(0, half, kTitleCellWidth, half), x + kTitleCellWidth + 4, top);
        sheet_.paste(about, x + (2 * kTitleCellWidth + 4 - about.width) / 2, top + half + kGap);
        ++count_;
    }
    const Image& image() const { return sheet_; }

private:
    static constexpr int kGap = 16;
    static constexpr int kLabelHeight = 30;
    static constexpr int kColumnWidth = 2 * kTitleCellWidth + 4 + kGap;
    static constexpr int kColumnHeight = kLabelHeight + kTitleCellHeight * 13 + kGap + 360 + kGap;
    int columns_;
    int count_ = 0;
    Image sheet_;
};

}  // namespace

bool AddTranslatedPictures(const ArtSources& src, const std::vector<Catalogue>& catalogues,
                           const Backdrops& backdrops, ResourceSet& out, const std::string& contactPng) {
    LanguageSheet sheet(static_cast<int>(catalogues.size()) + 1);
    sheet.add("en", backdrops.titles, backdrops.about);
    bool ok = true;
    for (const Catalogue& c : catalogues) {
        const std::optional<MessageCatalog> catalogue = MessageCatalog::FromMo(c.mo.data(), c.mo.size());
        if (!catalogue) {
            std::fprintf(stderr, "resgen: %s.mo is not a readable catalogue\n", c.language.c_str());
            ok = false;
            continue;
        }
        const auto titles = TranslateTitles(src, backdrops, c.language, *catalogue);
        const auto about = TranslatePicture(src, kAbout, c.language, *catalogue);
        const auto ending = TranslatePicture(src, kEnding, c.language, *catalogue);
        if (!titles || !about || !ending) {
            ok = false;  // every language is checked, so one build names every text that does not fit
            continue;
        }
        AddPatch(out, "Titles", c.language, backdrops.titles, *titles);
        AddPatch(out, kAbout.resource, c.language, backdrops.about, *about);
        AddPatch(out, kEnding.resource, c.language, backdrops.ending, *ending);
        sheet.add(c.language, *titles, *about);
    }
    if (!ok) return false;
    // In a palette, as it is kept in docs/: a third of the size, and no shade there to tell.
    return contactPng.empty() || WriteFile(contactPng, EncodeIndexedPng(sheet.image()));
}

}  // namespace resgen
