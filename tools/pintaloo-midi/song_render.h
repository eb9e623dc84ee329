// pintaloo-midi render: the song through a synthesizer into a WAVE file, where the system has one
// the tool can render with.
#pragma once

// The tool's exit status: 0 when written, 1 when the song is refused or nothing could be written.
int Render(const char* path, const char* out, long seconds);
