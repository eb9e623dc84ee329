// Builds the background song as a format-1 Standard MIDI File.
#pragma once
#include <cstdint>
#include <vector>

namespace resgen {

std::vector<std::uint8_t> MakeSong();

}  // namespace resgen
