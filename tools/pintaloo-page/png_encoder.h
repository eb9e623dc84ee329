// A PNG of an RGB picture, made by the tool itself so that every system writes the same bytes for
// the same page. The deflate stream is one block with the fixed codes and repeats of the byte or
// the pixel before: a page is large areas of one colour, which this packs well enough.
#pragma once
#include <cstdint>
#include <vector>

// rgb: width * height pixels of three bytes, top row first.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgb, int width, int height);
