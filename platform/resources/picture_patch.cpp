/*
 * Decodes a small PNG and copies its visible pixels into a larger, already decoded picture at an
 * offset read from the patch's first four bytes.
 */
#include "platform/resources/picture_patch.h"

// Only the PNG reader, from memory: the patches are all the program decodes with it.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 4096
#include <stb/stb_image.h>

namespace platform::core {

bool ApplyPicturePatch(const std::uint8_t* data, std::size_t size, DecodedImage& picture) {
    // At least one byte must follow the offset, and the PNG's size must fit the int that stb
    // takes.
    if (data == nullptr || size <= 4 || size - 4 > 0x7FFFFFFF) return false;
    // Low byte first: 0x2C, 0x01 gives 300.
    const int left = data[0] | data[1] << 8;
    const int top = data[2] | data[3] << 8;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data + 4, static_cast<int>(size - 4), &width, &height, &channels, 4);
    if (pixels == nullptr) return false;
    // Checked before any pixel is written, so a refused patch changes nothing.
    const bool inside = left + width <= picture.width && top + height <= picture.height;
    if (inside) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const stbi_uc* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
                // No blending: any alpha but 0 replaces the pixel and makes it opaque.
                if (p[3] == 0) continue;
                picture.pixels[static_cast<std::size_t>(top + y) * picture.width + left + x] =
                    0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            }
    }
    stbi_image_free(pixels);
    return inside;
}

}  // namespace platform::core
