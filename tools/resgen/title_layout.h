// A translated page title laid out in its cell as a designer would: the largest of the design's sizes
// whose ink fits inside the cell's dashed edge, then smaller sizes, then two lines.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/resgen/art.h"
#include "tools/resgen/picture_patch.h"

namespace resgen {

// Inside the dashed edge of title.svg (its rectangle at 8, 7, 180 x 34, 2 px wide) across; up and
// down the letters may reach onto its lines, as the English "Toys" and "Pig" do with their
// descenders and as capitals' accents (Ö, Ł) do above.
constexpr Box kTitleTextBox{9, 6, 187, 42};
constexpr int kSmallestTitleSize = 14;

// One line at a size, or two (the text broken at a space, or after a hyphen); a line may sit lower
// than the design's baseline, so that a capital's accent clears the top when there is room below.
struct TitleLayout {
    int size = 0;
    std::vector<std::string> lines;
    int lower = 0;  // pixels below the baseline
};

// The ways to set a title, most wanted first.
std::vector<TitleLayout> TitleLayouts(const std::string& name);

// title.svg's NAME for a layout: the text, or one tspan a line, centred on the cell.
std::string TitleMarkup(const TitleLayout& layout);

class TitleRenderer {
public:
    TitleRenderer(const ArtSources& src, Image backdrop);
    // The first layout whose ink fits kTitleTextBox; nothing when none does.
    std::optional<TitleLayout> Fitted(const std::string& name) const;
    std::optional<Image> Cell(const TitleLayout& layout) const;
    // The ink of the label drawn in a layout (nothing when it draws none, or on a library failure).
    std::optional<Box> Ink(const TitleLayout& layout) const;

private:
    const ArtSources& src_;
    Image backdrop_;
    std::optional<Image> blank_;
};

}  // namespace resgen
