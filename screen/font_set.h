// The dialog fonts: one face in the seven sizes the screens may ask for.
#pragma once
#include <array>
#include <optional>

#include "platform/platform.h"

// Font height in pixels for 0 to 72 points on a 96 dpi screen, negative as the font call expects.
extern const int FontHeights[73];

class SizedFont {
public:
    SizedFont(int points, const char* face);
    virtual ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    HFONT Handle() const { return font; }

private:
    HFONT font;
};

class FontSet {
public:
    static constexpr int SizeCount = 7;
    // Entry n holds Sizes[n] points.
    static constexpr int Sizes[SizeCount] = {8, 10, 11, 12, 18, 24, 36};

    explicit FontSet(const char* face);
    virtual ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The font of entry 0 to 6; null for an entry that could not be made or a number out of range.
    HFONT Font(int entry) const;

private:
    const char* face;
    std::array<std::optional<SizedFont>, SizeCount> fonts;
};

// "arial bold", built with the other static objects before start-up.
extern FontSet BoldFonts;
