// What the MIDI output service tells the rest of the layer about its handles.
#pragma once
#include <cstddef>

namespace platform::midi {

// How many outputs are open (for tests that look for leaks).
std::size_t LiveMidiOutCount();

}  // namespace platform::midi
