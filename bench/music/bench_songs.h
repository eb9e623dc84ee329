// Songs written for the music benchmarks, and a port that takes messages the way the built-in
// synthesizer's does (a time stamp and a place in the ring) without rendering them.
#pragma once
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/midi/posix/event_ring.h"
#include "platform/midi/midi_backend.h"

namespace bench_music {

inline void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = v & 0x7F;
        v >>= 7;
    } while (v);
    while (n--) out.push_back(static_cast<std::uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

inline void PutChunk(std::vector<std::uint8_t>& file, const char* id, const std::vector<std::uint8_t>& body) {
    file.insert(file.end(), id, id + 4);
    const std::uint32_t n = static_cast<std::uint32_t>(body.size());
    for (int i = 3; i >= 0; --i) file.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());
}

// tracks tracks of notes, track t playing a note-on and its note-off every `step` song ticks
// (offset by t), `notes` times; division 96, default tempo. Returns the note-on ticks of track 0.
inline std::vector<std::uint32_t> WriteSong(const std::string& path, int tracks, int notes, int step) {
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<std::uint8_t>(tracks), 0, 96};
    std::vector<std::uint32_t> onsets;
    for (int t = 0; t < tracks; ++t) {
        std::vector<std::uint8_t> body;
        std::uint32_t tick = 0;
        for (int i = 0; i < notes; ++i) {
            // Irregular gaps, so the onsets fall at every fraction of a timer period.
            const std::uint32_t gap = static_cast<std::uint32_t>(step + (i * 7 + t) % 5);
            PutVarLen(body, i == 0 ? static_cast<std::uint32_t>(t) : gap / 2);
            tick += i == 0 ? t : gap / 2;
            if (t == 0) onsets.push_back(tick);
            body.insert(body.end(), {static_cast<std::uint8_t>(0x90 | (t & 15)), static_cast<std::uint8_t>(48 + i % 24), 90});
            PutVarLen(body, gap - gap / 2);
            tick += gap - gap / 2;
            body.insert(body.end(), {static_cast<std::uint8_t>(0x80 | (t & 15)), static_cast<std::uint8_t>(48 + i % 24), 0});
        }
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        PutChunk(file, "MTrk", body);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    return onsets;
}

inline std::int64_t NowUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

// Stamps and queues each message like the synthesizer's port, and drains the ring at once.
class RingPort : public platform::midi::Port {
public:
    void Send(DWORD message) override {
        ring_.Push({NowUs(), message});
        ring_.Pop();
        ++sent;
    }
    void Reset() override {}
    long sent = 0;

private:
    platform::midi::EventRing ring_;
};

class RingBackend : public platform::midi::Backend {
public:
    RingBackend() { platform::midi::SetBackend(this); }
    ~RingBackend() override { platform::midi::SetBackend(nullptr); }
    UINT Count() override { return 1; }
    bool Name(UINT, char* name, std::size_t size) override {
        std::snprintf(name, size, "ring");
        return true;
    }
    std::unique_ptr<platform::midi::Port> Open(UINT) override { return std::make_unique<RingPort>(); }
};

}  // namespace bench_music
