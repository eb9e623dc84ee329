// The code of one history step: which pixels a change touched and what they held before and after.
// Runs of changed pixels along the buffer (the gap since the last run and the run's length), then
// the values before and the values after, each as (count, value) pairs over the changed pixels in
// order. Numbers are unsigned LEB128.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/types.h"

// The code of the change from before to after (count bytes each); empty when nothing changed.
std::vector<BYTE> EncodeChange(const BYTE* before, const BYTE* after, std::size_t count);

enum class ChangeSide { Before, After };
// Writes one side's values into the changed pixels. The code must have passed IsValidChange.
void ApplyChange(const std::vector<BYTE>& code, ChangeSide side, BYTE* pixels);

// True when code is whole and every run lies inside a buffer of count pixels.
bool IsValidChange(const std::vector<BYTE>& code, std::size_t count);
