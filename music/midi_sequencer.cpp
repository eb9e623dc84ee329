#include "music/midi_sequencer.h"

#include <cstdio>

#include "diag/log.h"
#include "music/midi_loader.h"
#include "platform/clock.h"

namespace {

// The player's reads are bounded by the track's bytes: the loader and the player read some meta
// lengths differently, so a file the loader accepted may still send the player past its end. A
// track whose bytes run out ends there.
struct PlayCursor {
    MidiTrack* track;

    bool Byte(std::uint8_t* b) {
        if (track->readPos >= track->data + track->length) return Exhausted();
        *b = *track->readPos++;
        return true;
    }
    bool Skip(std::uint32_t n) {
        if (static_cast<std::uint32_t>(track->data + track->length - track->readPos) < n) return Exhausted();
        track->readPos += n;
        return true;
    }
    // No size limit, as the loader has: the value wraps like the 32-bit number it is.
    bool VarLen(std::uint32_t* value) {
        std::uint32_t v = 0;
        std::uint8_t b = 0;
        do {
            if (!Byte(&b)) return false;
            v = v << 7 | (b & 0x7F);
        } while (b & 0x80);
        *value = v;
        return true;
    }
    // Returns false so that a read can fail and end its track in one statement; DispatchEvent then
    // reports the ended flag set here.
    bool Exhausted() {
        track->readPos = track->data + track->length;
        track->ended = 1;
        return false;
    }
};

DWORD Pack(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    return DWORD(status) | DWORD(data1) << 8 | DWORD(data2) << 16;
}

}  // namespace

MidiSequencer::~MidiSequencer() {
    // The timer thread outlives this object at process exit: it must not tick on a freed song.
    std::lock_guard<std::mutex> hold(lock_);
    StopSongLocked();
    FreeMidiSong(&Song);
}

// Returns the handle without storing it in Output. The sixteen program changes with their pauses
// take about 160 ms or more.
HMIDIOUT MidiSequencer::OpenMidiOut(int device) {
    HMIDIOUT out = nullptr;
    MMRESULT result = midiOutOpen(&out, static_cast<UINT>(device), 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) {
        LogMessage("MidiSequencer::OpenMidiOut: device %i did not open (%u)", device, result);
        return nullptr;
    }
    midiOutReset(out);
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        midiOutShortMsg(out, Pack(0xC0 + channel, 0, 0));
        Sleep(10);
    }
    return out;
}

void MidiSequencer::StartSong(const char* path) {
    std::lock_guard<std::mutex> hold(lock_);
    StartSongLocked(path);
}

void MidiSequencer::StartSongLocked(const char* path, bool fromTick) {
    const char* file = path ? path : SongPath;
    if (!file) return;
    MidiSong fresh{};
    if (const char* problem = LoadMidiFile(file, &fresh)) {
        LogMessage("LoadMidiFile reports: %s\n", problem);
        return;
    }
    if (path && path != songPath_) {
        std::snprintf(songPath_, sizeof(songPath_), "%s", path);
        SongPath = songPath_;
    }
    const std::uint64_t played = ticksPlayed_;
    StopSongLocked(fromTick);
    FreeMidiSong(&Song);
    Song = fresh;
    PlaybackSpeed = 1.0f;
    TIMECAPS caps{};
    timeGetDevCaps(&caps, sizeof(caps));
    TimerPeriod = caps.wPeriodMin;
    RewindSong();
    ticksPlayed_ = 0;
    restTicks_ = 0;
    // Music nobody can hear needs no timer: a session without a device runs none.
    if (!Output) return;
    if (fromTick && TimerPeriod > 0) {
        // The device's reset rests as ticks that do nothing, and a song that ended at once waits
        // out the rest of its second.
        const std::uint64_t playedMs = played * TimerPeriod;
        const std::uint64_t restMs = playedMs + kResetRestMs < kShortestLoopMs ? kShortestLoopMs - playedMs : kResetRestMs;
        restTicks_ = (restMs + TimerPeriod - 1) / TimerPeriod;
    }
    timeBeginPeriod(TimerPeriod);
    TimerActive = 1;
    TimerId = timeSetEvent(TimerPeriod, 0, MidiTimerProc, reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
}

void MidiSequencer::StopSong() {
    std::lock_guard<std::mutex> hold(lock_);
    StopSongLocked();
}

void MidiSequencer::StopSongLocked(bool fromTick) {
    if (!TimerActive) return;
    timeKillEvent(TimerId);
    timeEndPeriod(TimerPeriod);
    midiOutReset(Output);
    // On the timer thread the rest is kept in the schedule instead (StartSongLocked).
    if (!fromTick) Sleep(kResetRestMs);
    TimerActive = 0;
}

void MidiSequencer::CloseMidiOut() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!Output) return;
    StopSongLocked();
    midiOutClose(Output);
    FreeMidiSong(&Song);
    Output = nullptr;
}

void MidiSequencer::RewindSong() {
    Song.tempo = 500000;
    for (int i = 0; i < Song.trackCount; ++i) {
        MidiTrack& t = Song.tracks[i];
        t.readPos = t.data;
        t.started = 0;
        t.ended = 0;
        t.wait = 0.0f;
    }
}

// Elapsed microseconds over microseconds per quarter note, times ticks per quarter note: a 1 ms
// period, division 480, tempo 500000 and speed 1 give 0.96 ticks.
double MidiSequencer::TickStep() const {
    return double(PlaybackSpeed) * 1000.0 * double(TimerPeriod) * double(Song.division) / double(Song.tempo);
}

int MidiSequencer::DispatchEvent(MidiTrack* track) {
    PlayCursor c{track};
    std::uint8_t b = 0;
    if (!c.Byte(&b)) return track->ended;
    if (b == 0xFF) {
        std::uint8_t type = 0;
        std::uint32_t length = 0;
        if (!c.Byte(&type) || !c.VarLen(&length)) return track->ended;
        if (type == 47) {
            track->ended = 1;
        } else if (type == 81) {
            // Microseconds per quarter note, high byte first: 07 A1 20 is 500000. All tracks share
            // the value.
            std::uint8_t t[3];
            if (c.Byte(&t[0]) && c.Byte(&t[1]) && c.Byte(&t[2]))
                Song.tempo = std::int32_t(t[0]) << 16 | std::int32_t(t[1]) << 8 | t[2];
        } else {
            c.Skip(length);
        }
        return track->ended;
    }
    if (b >= 0xF0) {
        std::uint32_t length = 0;
        if (c.VarLen(&length)) c.Skip(length);
        return track->ended;
    }
    std::uint8_t data1 = b;
    if (b >= 0x80) {
        track->runningStatus = b;
        if (!c.Byte(&data1)) return track->ended;
    }
    std::uint8_t status = track->runningStatus;
    std::uint8_t data2 = 0;
    bool oneDataByte = status >= 0xC0 && status <= 0xDF;
    if (!oneDataByte && !c.Byte(&data2)) return track->ended;
    midiOutShortMsg(Output, Pack(status, data1, data2));
    return track->ended;
}

void MidiSequencer::MidiTimerProc(UINT timerId, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* self = reinterpret_cast<MidiSequencer*>(user);
    std::unique_lock<std::mutex> hold(self->lock_, std::try_to_lock);
    if (hold.owns_lock()) self->Tick(timerId);
}

void MidiSequencer::Tick(UINT timerId) {
    if (restTicks_ > 0) {
        --restTicks_;
        return;
    }
    ++ticksPlayed_;
    int active = 0;
    int budget = kMaxEventsPerTick;
    for (int i = 0; i < Song.trackCount; ++i) {
        MidiTrack* t = &Song.tracks[i];
        if (t->ended) continue;
        ++active;
        PlayCursor c{t};
        std::uint32_t delta = 0;
        if (!t->started) {
            if (!c.VarLen(&delta)) {
                --active;
                continue;
            }
            t->wait = static_cast<float>(delta);
            t->started = 1;
        } else {
            t->wait = static_cast<float>(double(t->wait) - TickStep());
        }
        // Events left over by a spent budget keep their negative wait and go out first next tick.
        while (!(t->wait > 0.0f) && budget > 0) {
            --budget;
            if (DispatchEvent(t) || !c.VarLen(&delta)) {
                --active;
                break;
            }
            t->wait = static_cast<float>(double(delta) + double(t->wait));
        }
    }
    if (active == 0) {
        timeKillEvent(timerId);
        StartSongLocked(nullptr, true);
    }
}
