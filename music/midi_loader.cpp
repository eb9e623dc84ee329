/*
 * Reads a MIDI file into one heap buffer per track and refuses it, with a readable message, at the
 * first check that fails. LoadMidiFile tests the header, then takes the track chunks in turn: it
 * reads the chunk head, allocates, reads the bytes and hands them to ValidateTrack, which walks
 * the events with a TrackCursor. Failures after the file is open go through one lambda that closes
 * the handle and frees the song.
 */
#include "music/midi_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace {

// Two buffers, because the wrapped text is formatted from the track text: writing into the buffer
// being read would be undefined.
char TrackMessage[80];
char WrappedMessage[256];

constexpr const char* kCannotOpen = "File cannot be loaded for reading.";
constexpr const char* kHeaderRead = "Error encountered when reading the MIDI file header.";
constexpr const char* kHeaderChunk = "Error encountered when reading the MIDI header chunk.";
constexpr const char* kSmpte = "The SMPTE time codes used in this file are not supported by this program.";
constexpr const char* kInconsistent = "Error due to inconsistent information in MIDI header chunk.";
constexpr const char* kFormat2 = "The format of this MIDI file is not supported by this program.";
constexpr const char* kNoMemory = "Error encountered when allocating memory for this file.";
constexpr const char* kTrackChunk = "Error encountered when reading track chunk.";

// The casts come before the shifts, since a first byte of 0x80 or more shifted by 24 would
// overflow a signed int. Bytes 00 00 01 02 give 258.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Values from 0x8000 up come out negative, which LoadMidiFile's sign tests on format and track
// count rely on.
std::int16_t BigEndian16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] << 8 | p[1]); }

// ReadFile succeeds at the end of the file with fewer bytes than asked, so the count has to be
// compared as well.
bool ReadExactly(HANDLE file, void* buffer, DWORD count) {
    DWORD got = 0;
    return ReadFile(file, buffer, count, &got, nullptr) && got == count;
}

// Reads stop at the end of the track's bytes; a failed byte read leaves the cursor where it was.
struct TrackCursor {
    const std::uint8_t* pos;
    const std::uint8_t* end;

    bool Byte(std::uint8_t* b) {
        if (pos >= end) return false;
        *b = *pos++;
        return true;
    }
    // Byte by byte: a read that runs out has consumed the rest of the track.
    bool Skip(std::uint32_t n) {
        if (static_cast<std::size_t>(end - pos) < n) {
            pos = end;
            return false;
        }
        pos += n;
        return true;
    }
};

const char* Fault(int index, const MidiTrack* track, const TrackCursor& c, const char* what) {
    // The one SysEx message has no colon after its offset.
    const char* format = what[0] == ' ' ? "Track %i Offset %i%s" : "Track %i Offset %i: %s";
    std::snprintf(TrackMessage, sizeof(TrackMessage), format, index, static_cast<int>(c.pos - track->data), what);
    return TrackMessage;
}

}  // namespace

// Takes seven bits per byte, highest first, until a byte with its top bit clear: 81 00 gives 1 <<
// 7 | 0 = 128. *value is written only on success.
bool ReadVarLen(const std::uint8_t** cursor, const std::uint8_t* end, std::uint32_t* value) {
    std::uint32_t v = 0;
    std::uint8_t b = 0;
    do {
        if (*cursor >= end) return false;
        b = *(*cursor)++;
        // Tested before the shift: 0x7FFFFF is 23 bits, so one more group yields at most
        // 0x3FFFFFFF.
        if (v > 0x7FFFFF) return false;
        v = v << 7 | (b & 0x7F);
    } while (b & 0x80);
    *value = v;
    return true;
}

// Success has one way out, the end-of-track event; a track whose bytes run out before it is
// refused, an empty one with a delta-time fault at offset 0.
const char* ValidateTrack(MidiSong* song, MidiTrack* track, int index) {
    TrackCursor c{track->data, track->data + track->length};
    std::uint8_t status = 0;  // none seen yet
    track->tickLength = 0;
    for (;;) {
        std::uint32_t delta = 0;
        if (!ReadVarLen(&c.pos, c.end, &delta)) return Fault(index, track, c, "Delta-time problem.");
        if (std::int64_t(track->tickLength) + delta > 2147483647)
            return Fault(index, track, c, "Total ticks can't fit in integer.");
        track->tickLength += static_cast<std::int32_t>(delta);
        std::uint8_t first = 0;
        if (!c.Byte(&first)) return Fault(index, track, c, "First byte problem.");
        if (first == 0xFF) {
            std::uint8_t type = 0;
            if (!c.Byte(&type)) return Fault(index, track, c, "Second byte problem on meta-event.");
            if (type == 47) return nullptr;
            // These types carry a variable-length size, the others a single byte. Sizes up to 127
            // read the same either way, but 81 00 is 128 here, while below it is 129 with 00 as
            // the first data byte.
            if (type <= 6 || type == 127) {
                std::uint32_t length = 0;
                if (!ReadVarLen(&c.pos, c.end, &length))
                    return Fault(index, track, c, "Variable-length problem on meta-event.");
                if (!c.Skip(length)) return Fault(index, track, c, "Variable-length data on meta-event.");
            } else {
                std::uint8_t length = 0;
                if (!c.Byte(&length)) return Fault(index, track, c, "Length problem on meta-event.");
                if (!c.Skip(length)) return Fault(index, track, c, "Data problem on meta-event.");
            }
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            std::uint32_t length = 0;
            if (!ReadVarLen(&c.pos, c.end, &length))
                return Fault(index, track, c, "Variable-length problem on SysEx message.");
            if (!c.Skip(length)) return Fault(index, track, c, " Variable-Length data on SysEx message.");
            continue;
        }
        if (first >= 0xF1) return Fault(index, track, c, "Incorrect first byte.");
        // Below 0x80 the byte is already the first data byte of a message that reuses the last
        // status: after 90 3C 40, the bytes 00 3E 40 are delta 0 and another 90 message.
        if (first >= 0x80) {
            std::uint8_t data1 = 0;
            if (!c.Byte(&data1) || data1 >= 0x80) return Fault(index, track, c, "Message first data byte problem.");
            status = first;
        }
        // With no status seen yet, the message is taken as one of two data bytes.
        bool oneDataByte = status >= 0xC0 && status <= 0xDF;
        if (!oneDataByte) {
            std::uint8_t data2 = 0;
            if (!c.Byte(&data2) || data2 >= 0x80) return Fault(index, track, c, "Message second data byte problem.");
        }
    }
}

// calloc left unread tracks with null data, which free accepts, so a half-loaded song can be
// released too. Clearing tracks makes a second call do nothing.
void FreeMidiSong(MidiSong* song) {
    if (!song->tracks) return;
    for (int i = 0; i < song->trackCount; ++i) {
        std::free(song->tracks[i].data);
        song->tracks[i].data = nullptr;
    }
    std::free(song->tracks);
    song->tracks = nullptr;
}

// The song must arrive with tracks null: fail frees whatever it points to, and a load that gets
// past the header overwrites the pointer.
const char* LoadMidiFile(const char* path, MidiSong* song) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return kCannotOpen;
    auto fail = [&](const char* text) {
        CloseHandle(file);
        FreeMidiSong(song);
        return text;
    };
    std::uint8_t header[14];
    if (!ReadExactly(file, header, sizeof(header))) return fail(kHeaderRead);
    if (std::memcmp(header, "RIFF", 4) == 0) {
        // Fourteen bytes are read already; six more pass the 12-byte RIFF header and the 8-byte
        // head of the chunk inside, where MThd should start.
        SetFilePointer(file, 6, nullptr, FILE_CURRENT);
        if (!ReadExactly(file, header, sizeof(header))) return fail(kHeaderRead);
        // A second wrapper is stepped over but never read, so the header test below refuses it.
        if (std::memcmp(header, "RIFF", 4) == 0) SetFilePointer(file, 6, nullptr, FILE_CURRENT);
    }
    if (std::memcmp(header, "MThd", 4) != 0 || BigEndian32(header + 4) != 6) return fail(kHeaderChunk);
    song->format = BigEndian16(header + 8);
    song->trackCount = BigEndian16(header + 10);
    song->division = BigEndian16(header + 12);
    if (song->division & 0x8000) return fail(kSmpte);
    song->tempo = 500000;
    if (song->format < 0 || song->format > 2 || (song->format == 0 && song->trackCount != 1)) return fail(kInconsistent);
    if (song->format == 2) return fail(kFormat2);
    if (song->trackCount < 0) return fail(kNoMemory);
    // At least one entry is requested because calloc may return null for a zero size, which would
    // look like a lack of memory.
    song->tracks = static_cast<MidiTrack*>(std::calloc(song->trackCount ? song->trackCount : 1, sizeof(MidiTrack)));
    if (!song->tracks) return fail(kNoMemory);
    const DWORD fileSize = GetFileSize(file, nullptr);
    for (int j = 0; j < song->trackCount; ++j) {
        std::uint8_t chunk[8];
        if (!ReadExactly(file, chunk, sizeof(chunk)) || std::memcmp(chunk, "MTrk", 4) != 0) return fail(kTrackChunk);
        MidiTrack& track = song->tracks[j];
        track.length = static_cast<std::int32_t>(BigEndian32(chunk + 4));
        if (track.length < 0) return fail(kNoMemory);
        // A length past the end of the file cannot be read; refusing it before the allocation keeps
        // a damaged file from asking for gigabytes.
        DWORD position = SetFilePointer(file, 0, nullptr, FILE_CURRENT);
        if (fileSize != INVALID_FILE_SIZE && position != INVALID_SET_FILE_POINTER &&
            static_cast<std::uint64_t>(position) + static_cast<std::uint32_t>(track.length) > fileSize)
            return fail(kTrackChunk);
        track.data = static_cast<std::uint8_t*>(std::calloc(track.length ? track.length : 1, 1));
        if (!track.data) return fail(kNoMemory);
        if (!ReadExactly(file, track.data, static_cast<DWORD>(track.length))) return fail(kTrackChunk);
        if (const char* message = ValidateTrack(song, &track, j)) {
            std::snprintf(WrappedMessage, sizeof(WrappedMessage), "Error encountered in file: %s", message);
            return fail(WrappedMessage);
        }
    }
    CloseHandle(file);
    return nullptr;
}
