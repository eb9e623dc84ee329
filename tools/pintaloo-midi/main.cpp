// pintaloo-midi: checks a song before a parent puts it in place of zirko20.mid, lists the messages
// the program's sequencer sends for it, or renders it through the built-in synthesizer (on Linux).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "music/midi_sequencer.h"
#include "platform/language.h"
#include "platform/null/quiet_host.h"
#include "platform/null/recording_midi.h"
#include "platform/null/virtual_timer.h"
#include "tools/pintaloo-midi/song_check.h"
#include "tools/pintaloo-midi/song_render.h"
#include "tools/tool-system/tool_language.h"
#include "tools/tool-system/tool_system.h"

namespace {

// Status 2 tells a wrong command line from a refused song, which gives 1.
int Usage() {
    std::fputs(Tr("usage: pintaloo-midi check FILE\n"
                  "       pintaloo-midi dump FILE TICKS\n"
                  "       pintaloo-midi render FILE OUT.wav SECONDS\n"),
               stderr);
    return 2;
}

// Takes the text only if all of it is a decimal number from 0 to max, and leaves *out alone
// otherwise. "12x" fails because end stops at the x, and "" by the test of its first character. A
// number too large for long comes back from strtol as LONG_MAX, which is above the limits used
// here.
bool Count(const char* text, long max, long* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > max) return false;
    *out = v;
    return true;
}

// Prints a line for each message: the tick, then its three bytes in decimal. With an endTick of
// 400, a request for 5000 ticks is cut to 400; an endTick of 0 means the song played on, and the
// request stands.
int Dump(const char* path, long ticks) {
    const SongCheck check = Check(path, true);
    if (check.verdict == Verdict::Refused) return 1;
    // Every second would only repeat the first one's messages: the first play shows them all.
    if (check.endTick) ticks = std::min(ticks, static_cast<long>(check.endTick));
    platform::headless::QuietHost host;  // the sequencer's waits pass in virtual time
    // Set after Check, whose own run ends by setting the host to null.
    platform::SetHost(&host);
    platform::headless::VirtualTimer timer;
    platform::headless::RecordingMidi device;
    // The callbacks are in place before the sequencer opens its output, so messages sent from then
    // on are printed.
    device.tick = [&] { return timer.Ticks(); };
    device.onRecord = [](const platform::headless::MidiRecord& r) {
        if (r.kind != platform::headless::MidiRecord::Kind::Message) return;
        // The status is in the lowest byte and the data bytes follow: 0x7F3C90 prints as 144 60
        // 127.
        std::printf("%llu %u %u %u\n", static_cast<unsigned long long>(r.tick), r.message & 0xFF,
                    (r.message >> 8) & 0xFF, (r.message >> 16) & 0xFF);
    };
    // Setting the timer during a tick is how the player's restart shows; Check finds the end of
    // the song by the same signal.
    timer.onSetDuringTick = [&] { std::printf("restart at tick %llu\n", static_cast<unsigned long long>(timer.Ticks())); };
    {
        MidiSequencer sequencer;
        sequencer.Output = sequencer.OpenMidiOut(0);
        sequencer.StartSong(path);
        // The cast to int keeps the value because main accepts at most 100,000,000 ticks.
        timer.Step(static_cast<int>(ticks));
        sequencer.CloseMidiOut();
    }
    platform::SetHost(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    UseUnchangedStreams();
    UseProgramCatalogues();
    const std::vector<std::string> args = ToolArguments(argc, argv);
    // The count includes the program's name, so "check FILE" makes three.
    const std::size_t count = args.size();
    const std::string command = count > 1 ? args[1] : "";
    long n = 0;
    if (count == 3 && command == "check") return Check(args[2].c_str(), false).verdict == Verdict::Refused ? 1 : 0;
    // A bad number makes the condition false, so the call falls through to the usage text.
    if (count == 4 && command == "dump" && Count(args[3].c_str(), 100'000'000, &n)) return Dump(args[2].c_str(), n);
    // The limit of 3600 seconds is one hour of sound, which Render holds in memory until it is
    // written.
    if (count == 5 && command == "render" && Count(args[4].c_str(), 3600, &n))
        return Render(args[2].c_str(), args[3].c_str(), n);
    return Usage();
}
