// Reads a Standard MIDI File (format 0 or 1, metrical timing, optionally RIFF-wrapped) wholly into
// memory and checks every track once, so that the player can trust the bytes it walks.
#pragma once
#include <cstddef>
#include <cstdint>

#include "music/midi_song.h"

// Null on success; else a text that stays valid until the next load. On failure the song owns no
// memory (its header fields may have been written).
const char* LoadMidiFile(const char* path, MidiSong* song);
void FreeMidiSong(MidiSong* song);
// Null when the track is well formed, else a message naming the track and the byte offset.
// Writes the track's tick length.
const char* ValidateTrack(MidiSong* song, MidiTrack* track, int index);

// The loader's variable-length reader over [*cursor, end): refuses a quantity past 0x3FFFFFFF.
// False at the end of the data or past the limit; the bytes read stay consumed.
bool ReadVarLen(const std::uint8_t** cursor, const std::uint8_t* end, std::uint32_t* value);
