// Builds Standard MIDI Files as byte strings, and writes them where the loader can read them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Songs are built from the inside out: events get a chunk header with their length, chunks follow
// the file header, and WriteFile stores the result. Numbers go in here most significant byte
// first, so 480 in 2 bytes becomes 01 E0. At most 4 bytes can be asked for, since a wider shift is
// undefined.
inline void PutBig(Bytes& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Nothing is checked, so tests can write impossible headers; a track count of 0x8000 goes out as
// 80 00.
inline Bytes Header(int format, int tracks, int division, std::uint32_t length = 6) {
    Bytes out = {'M', 'T', 'h', 'd'};
    PutBig(out, length, 4);
    PutBig(out, static_cast<std::uint16_t>(format), 2);
    PutBig(out, static_cast<std::uint16_t>(tracks), 2);
    PutBig(out, static_cast<std::uint16_t>(division), 2);
    return out;
}

// id needs at least four characters, as four are always copied.
inline Bytes Chunk(const Bytes& events, const char* id = "MTrk") {
    Bytes out(id, id + 4);
    PutBig(out, static_cast<std::uint32_t>(events.size()), 4);
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A whole file: format 1 (0 for one track) with the given tracks.
inline Bytes Song(int division, std::initializer_list<Bytes> tracks) {
    Bytes out = Header(tracks.size() == 1 ? 0 : 1, static_cast<int>(tracks.size()), division);
    for (const Bytes& t : tracks) out = Concat({out, Chunk(t)});
    return out;
}

// Delta time 0, then meta-event 2F with length 0.
inline const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
