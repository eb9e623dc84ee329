// Windows plays the song through its own MIDI devices, and the tool has no synthesizer of its own
// there to render with: render says so and writes nothing.
#include <cstdio>

#include "platform/language.h"
#include "tools/pintaloo-midi/song_check.h"
#include "tools/pintaloo-midi/song_render.h"

int Render(const char* path, const char* out, long) {
    if (Check(path, true).verdict == Verdict::Refused) return 1;
    std::fprintf(stderr,
                 Tr("pintaloo-midi: render is not available on Windows, which plays the song through its own MIDI "
                 "devices; %s not written (pintaloo-midi check and dump work as everywhere)\n"),
                 out);
    return 1;
}
