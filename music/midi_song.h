// A Standard MIDI File held in memory: the header fields, the tempo and one byte buffer per track,
// with the fields the sequencer keeps while it plays each track.
#pragma once
#include <cstdint>

struct MidiTrack {
    std::int32_t length = 0;
    std::uint8_t* data = nullptr;  // length bytes, owned by the song
    const std::uint8_t* readPos = nullptr;
    std::uint8_t runningStatus = 0;
    std::int32_t started = 0;
    std::int32_t ended = 0;
    float wait = 0.0f;
    std::int32_t tickLength = 0;
};

struct MidiSong {
    std::int16_t format = 0;
    std::int16_t trackCount = 0;
    std::int16_t division = 0;
    std::int32_t tempo = 0;
    MidiTrack* tracks = nullptr;  // trackCount entries, owned by the song
};
