// The background music: plays while the program is the active application.
#pragma once
#include "music/midi_sequencer.h"
#include "platform/types.h"

class SongEntry {
public:
    virtual ~SongEntry() = default;
    // InitMusic leaves this empty when folder and name together do not fit.
    char Path[260] = {};
    const char* Name = nullptr;
};

extern const char* const SongNames[1];

class MusicController {
public:
    virtual ~MusicController();
    void InitMusic();
    void PlayMusic();
    void CloseMusic();
    void OnActivateApp(WPARAM active);
    // Closed, and as at process start. Tests only.
    void ResetForTests();

    int CurrentSong = 0;
    SongEntry Songs[1];
    int AppActive = 0;
    // OnActivateApp brings the music back on activation only while this is 1.
    int MusicStarted = 0;
    MidiSequencer Sequencer;
};

extern MusicController TheMusicController;
