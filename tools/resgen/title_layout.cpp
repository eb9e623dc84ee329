/*
 * Chooses how a page title is set in its cell by drawing candidates and measuring them.
 * TitleLayouts lists the settings in order of preference, TitleMarkup turns one into SVG text, and
 * TitleRenderer renders it and compares it with an empty cell to find the ink. Fitted stops at the
 * first setting whose ink lies inside the text box.
 */
#include "tools/resgen/title_layout.h"

#include <cmath>

#include "tools/resgen/svg_render.h"

namespace resgen {
namespace {

constexpr int kOneLineSizes[] = {30, 25, 20, 18, 16};
constexpr int kTwoLineSizes[] = {16, 15, 14};
// Tried after the two-line settings, so a title broken at 16 wins over one line at 15.
constexpr int kLastOneLineSizes[] = {15, 14};
constexpr double kCentreY = 24.5;

std::size_t Letters(const std::string& text) {
    std::size_t count = 0;
    // Counts UTF-8 bytes that are not continuation bytes, so "Ö", two bytes long, counts once.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// Where to break a title in two: at the space or after the hyphen nearest its middle.
std::optional<std::vector<std::string>> TwoLines(const std::string& name) {
    std::optional<std::vector<std::string>> best;
    std::size_t bestLonger = 0;
    // The bounds leave at least one byte on either side of the break.
    for (std::size_t at = 1; at + 1 < name.size(); ++at) {
        std::string first, second;
        if (name[at] == ' ') {
            first = name.substr(0, at), second = name.substr(at + 1);
        } else if (name[at] == '-') {
            first = name.substr(0, at + 1), second = name.substr(at + 1);
        } else {
            continue;
        }
        const std::size_t longer = std::max(Letters(first), Letters(second));
        // The strict comparison keeps the earlier break on a tie: "Big Red Dog" has a longer half
        // of 7 letters either way and becomes "Big" and "Red Dog".
        if (!best || longer < bestLonger) best = std::vector<std::string>{first, second}, bestLonger = longer;
    }
    return best;
}

}  // namespace

std::vector<TitleLayout> TitleLayouts(const std::string& name) {
    std::vector<TitleLayout> layouts;
    for (int size : kOneLineSizes) layouts.push_back({size, {name}});
    if (const auto lines = TwoLines(name))
        for (int size : kTwoLineSizes) layouts.push_back({size, *lines});
    for (int size : kLastOneLineSizes) layouts.push_back({size, {name}});
    return layouts;
}

std::string TitleMarkup(const TitleLayout& layout) {
    if (layout.lines.size() == 1) {
        if (layout.lower == 0) return EscapeXml(layout.lines[0]);
        return "<tspan dy=\"" + std::to_string(layout.lower) + "\">" + EscapeXml(layout.lines[0]) + "</tspan>";
    }
    // The two lines' capitals and descenders centred on the cell: a capital stands 0.73 em, a
    // descender 0.24 em, the lines an em and a pixel apart.
    const int pitch = layout.size + 1;
    // At size 16 the pitch is 17 and the baseline 24.5 - (17 - 7.84) / 2 = 19.92, rounded to 20;
    // the second line sits at 37.
    const int first = static_cast<int>(std::lround(kCentreY - (pitch - 0.49 * layout.size) / 2));
    std::string markup;
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        markup += "<tspan x=\"98\" y=\"" + std::to_string(first + static_cast<int>(i) * pitch) + "\">" +
                  EscapeXml(layout.lines[i]) + "</tspan>";
    return markup;
}

// src is held by reference and must outlive the renderer. blank_ is drawn from the backdrop_
// member, since the parameter has been moved from; backdrop_ must therefore stay declared before
// blank_.
TitleRenderer::TitleRenderer(const ArtSources& src, Image backdrop)
    : src_(src), backdrop_(std::move(backdrop)), blank_(RenderTitleCell(src_, backdrop_, "", 30)) {}

std::optional<Image> TitleRenderer::Cell(const TitleLayout& layout) const {
    return RenderTitleCell(src_, backdrop_, TitleMarkup(layout), layout.size);
}

std::optional<Box> TitleRenderer::Ink(const TitleLayout& layout) const {
    const auto cell = Cell(layout);
    if (!cell || !blank_) return std::nullopt;
    return DifferingBox(*blank_, *cell);
}

std::optional<TitleLayout> TitleRenderer::Fitted(const std::string& name) const {
    for (TitleLayout layout : TitleLayouts(name)) {
        const std::optional<Box> ink = Ink(layout);
        if (!ink) continue;
        if (ink->within(kTitleTextBox)) return layout;
        // Too high by a little, with room below: lowered, and measured again.
        const int lower = kTitleTextBox.top - ink->top;
        // Ink from 4 to 36 in a box from 6 to 42 gives lower = 2 and a bottom of 38, which passes.
        // Two lines are left out because TitleMarkup applies lower to a single line only.
        if (layout.lines.size() != 1 || lower <= 0 || ink->bottom + lower > kTitleTextBox.bottom) continue;
        layout.lower = lower;
        const std::optional<Box> lowered = Ink(layout);
        if (lowered && lowered->within(kTitleTextBox)) return layout;
    }
    return std::nullopt;
}

}  // namespace resgen
