// Small pages for the tests: drawn as text, written as page files, put straight into a LoadPages.
// In the text '#' is outline (0), '.' unfilled grey (225), 'A' to 'Z' paint colours 1 to 26, and
// 'k' and 'w' the black and white paint colours 85 and 56.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pages/load_pages.h"

using Bytes = std::vector<std::uint8_t>;
using Art = std::vector<std::string>;

BYTE IndexOf(char c);
char CharOf(BYTE index);

// Form 1. clearBitsOutline picks the polarity: colour entry 0 gets blue 0 and clear bits are outline,
// or entry 0 gets blue 255 and set bits are outline. Padding bits are set, so a reader that keeps
// them shows it.
Bytes OneBitFile(const Art& art, bool clearBitsOutline, WORD marker = 0);
// A full-size form-1 page whose outline is a frame with a cross through the middle.
Bytes FullOneBitFile(bool clearBitsOutline);
// Form 2 with the given colour table (all the page colours when null).
Bytes EightBitFile(const Art& art, const RGBQUAD* colours = nullptr, WORD marker = 0);

// Rewrites the headers of a page file in place.
void PatchHeaders(Bytes& file, const std::function<void(BITMAPFILEHEADER&, BITMAPINFOHEADER&)>& change);

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes ReadBytes(const std::filesystem::path& path);

// Makes the page in memory as a load would, without a file.
void SetPage(LoadPages& pages, const Art& art);
Art PageArt(LoadPages& pages);

// A fresh folder that is the working directory while the object lives.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The lines of log.txt in the working directory without their time prefix.
std::vector<std::string> LogLines();
