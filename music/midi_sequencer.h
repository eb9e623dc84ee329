// Plays a loaded song on a MIDI output device from the periodic timer: every track keeps its own
// read position and a fractional wait in song ticks, and all tracks advance together by one
// TickStep per timer period. At the end of the song the file is loaded again and played anew.
// Without a device nothing is timed: no timer runs for music nobody hears.
#pragma once
#include <cstdint>
#include <mutex>

#include "music/midi_song.h"
#include "platform/midi.h"

class MidiSequencer {
public:
    virtual ~MidiSequencer();

    HMIDIOUT OpenMidiOut(int device);
    void StartSong(const char* path);  // null: SongPath again
    void StopSong();
    void CloseMidiOut();
    void RewindSong();
    int DispatchEvent(MidiTrack* track);
    double TickStep() const;
    static void MidiTimerProc(UINT timerId, UINT msg, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2);

    // Driven by the music controller.
    void OpenMusicDevice();
    void ChooseMidiOutDevice();

    HMIDIOUT Output = nullptr;
    MidiSong Song{};
    UINT TimerPeriod = 0;
    int TimerActive = 0;
    UINT TimerId = 0;
    float PlaybackSpeed = 1.0f;
    int DeviceId = 0;
    const char* SongPath = nullptr;

    // A tick sends at most this many events; the rest of what is due follows on the next ticks, on
    // time again once the burst has passed. A real song sends a few an instant (a MIDI cable carries
    // about one a millisecond); a file of a million events at one instant costs no more.
    static constexpr int kMaxEventsPerTick = 32;
    // The wait after the device's reset when a song restarts: on the timer thread it is a pause in
    // the schedule (ticks that do nothing), never a blocking wait, which the browser cannot do there.
    static constexpr UINT kResetRestMs = 10;
    // A song that ended sooner than this after its start plays again this long after its start, so
    // a file that ends at once is loaded once a second, not on every tick.
    static constexpr UINT kShortestLoopMs = 1000;

private:
    void StartSongLocked(const char* path, bool fromTick = false);
    void StopSongLocked(bool fromTick = false);
    void Tick(UINT timerId);

    // Held by the window thread's operations and by a tick. A tick that finds it taken does nothing:
    // the window thread is then stopping or replacing the song, and it waits for the tick to end
    // (timeKillEvent) while it holds the lock, so a tick must never wait for it.
    std::mutex lock_;
    // The path of the playing song: the controller rewrites its own text on every reactivation,
    // while a restart on the timer thread may read this one.
    char songPath_[260] = {};
    // Timer thread: ticks of the running timer so far, and ticks still to pass before the song plays.
    std::uint64_t ticksPlayed_ = 0;
    std::uint64_t restTicks_ = 0;
};
