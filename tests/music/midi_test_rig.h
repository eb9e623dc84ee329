// A sequencer's surroundings for a test: a clock for its waits, a virtual timer stepped by the
// test, recorded MIDI devices, and a folder for song files.
#pragma once
#include <string>
#include <vector>

#include "platform/headless/program_harness.h"
#include "platform/null/recording_midi.h"
#include "platform/null/virtual_timer.h"
#include "tests/music/fake_host.h"
#include "tests/music/midi_bytes.h"

struct MidiTestRig {
    explicit MidiTestRig(std::vector<std::string> devices = {"Recording MIDI out"}) : midi(std::move(devices)) {
        midi.tick = [this] { return timer.Ticks(); };
    }

    std::string WriteSong(const Bytes& bytes, const std::string& name = "song.mid") {
        std::string path = dir + "/" + name;
        WriteFile(path, bytes);
        return path;
    }

    // The ticks on which a short message was sent.
    std::vector<std::uint64_t> TicksOf(DWORD message) const {
        std::vector<std::uint64_t> ticks;
        for (const auto& r : midi.Records())
            if (r.kind == platform::headless::MidiRecord::Kind::Message && r.message == message) ticks.push_back(r.tick);
        return ticks;
    }
    std::vector<platform::headless::MidiRecord> RecordsAfter(std::uint64_t tick) const {
        std::vector<platform::headless::MidiRecord> out;
        for (const auto& r : midi.Records())
            if (r.tick > tick) out.push_back(r);
        return out;
    }

    FakeHost host{false};
    platform::headless::VirtualTimer timer;
    platform::headless::RecordingMidi midi;
    std::string dir = platform::headless::ProgramHarness::MakeTempDir();
};

constexpr DWORD NoteOn(int key, int velocity = 100, int channel = 0) {
    return DWORD(0x90 | channel) | DWORD(key) << 8 | DWORD(velocity) << 16;
}
