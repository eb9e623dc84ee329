// The program's 38 sounds by number: the numbers the effects are played by and the resource
// generator makes them under. Plain constants, shared with the generator.
#pragma once

namespace sounds {

constexpr int kCount = 38;
// A fill starts with one of 1 to 34, none again until each has been heard.
constexpr int kFirstFillStart = 1;
constexpr int kLastFillStart = 34;
// Loops under a fill or a clear wipe that lasts.
constexpr int kFillLoop = 35;
constexpr int kWipeLoop = 36;
constexpr int kClear = 37;
// A colour family or shade chosen.
constexpr int kClick = 38;

}  // namespace sounds
