// The table of embedded resources that the build generates from resources/.
//  - "BITMAP": a BMP file (14-byte header, 40-byte info header, uncompressed 24-bit, bottom-up).
//  - "WAVE": a RIFF WAVE file.
//  - "CURSOR": 2 bytes hot-spot x, 2 bytes hot-spot y (little-endian), then a 32-bit BMP whose 4th byte is alpha.
//  - "ICON": a 32-bit BMP whose 4th byte is alpha.
//  - "STRING": the UTF-8 text of one string-table entry, without terminator; its number is the string id.
// A resource has a name (name non-null, id -1) or a number (name null, id >= 0).
#pragma once
#include <cstddef>

struct EmbeddedResource {
    const char* type;
    const char* name;
    int id;
    const unsigned char* data;
    std::size_t size;
};

extern "C" const EmbeddedResource pintaloo_resources[];
extern "C" const std::size_t pintaloo_resource_count;
