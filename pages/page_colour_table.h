// The page colour table: plain data, shared by the program and the resource generator.
#pragma once
#include <cstdint>

struct PageColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

constexpr int kOutlineIndex = 0;
constexpr int kUnfilledIndex = 225;

extern const PageColour PageColourTable[256];
