// A picture as a PNG of at most 256 colours (index 0 transparent): the pictures' language patches
// are text on a few colours, which packs four times smaller so than in full colour.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/resgen/image.h"

namespace resgen {

// Every pixel of alpha 0 becomes transparent, every other one opaque. Up to 255 opaque colours are
// kept exactly; more are reduced to 255 by median cut (each colour becomes the mean of its group),
// the same on every run. Empty when the picture is empty.
std::vector<std::uint8_t> EncodeIndexedPng(const Image& image);

}  // namespace resgen
