// What the memory-block service tells the rest of the layer.
#pragma once
#include <cstddef>

namespace platform::core {

// How many blocks are allocated and not yet freed (for tests that look for leaks).
std::size_t LiveMemoryBlockCount();

}  // namespace platform::core
