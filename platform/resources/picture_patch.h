// A language's patch on a picture resource ("Titles@de", made by resgen): the part of the English
// picture the language changes, laid over it when the picture is loaded.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gdi/public.h"

namespace platform::core {

// The patch is the offset (x, y) as two little-endian 16-bit numbers, then a PNG: its opaque pixels
// replace the picture's, its transparent ones keep them. False, with the picture untouched, when the
// patch is malformed or does not lie inside the picture.
bool ApplyPicturePatch(const std::uint8_t* data, std::size_t size, DecodedImage& picture);

}  // namespace platform::core
