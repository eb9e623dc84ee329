// Plays a loaded song on a MIDI output device from the periodic timer: every track keeps its own
// read position and a fractional wait in song ticks, and all tracks advance together by one
// TickStep per timer period. At the end of the song the file is loaded again and played anew.
#pragma once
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

private:
    void StartSongLocked(const char* path);
    void StopSongLocked();
    void Tick(UINT timerId);

    // Held by the window thread's operations and by a tick. A tick that finds it taken does nothing:
    // the window thread is then stopping or replacing the song, and it waits for the tick to end
    // (timeKillEvent) while it holds the lock, so a tick must never wait for it.
    std::mutex lock_;
    // The path of the playing song: the controller rewrites its own text on every reactivation,
    // while a restart on the timer thread may read this one.
    char songPath_[260] = {};
};
