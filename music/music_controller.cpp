#include "music/music_controller.h"

#include <cstdio>

#include "platform/files.h"

const char* const SongNames[1] = {"zirko20.mid"};

MusicController::~MusicController() {
    // The sequencer's timer thread must not outlive the song it plays.
    CloseMusic();
}

void MusicController::InitMusic() {
    char folder[260] = {};
    GetCurrentDirectoryA(sizeof(folder), folder);
    SongEntry& song = Songs[CurrentSong];
    song.Name = SongNames[0];
    int n = std::snprintf(song.Path, sizeof(song.Path), "%s\\%s", folder, song.Name);
    if (n < 0 || n >= static_cast<int>(sizeof(song.Path))) {
        // A path that does not fit is not cut short into another file's name: no music then.
        song.Path[0] = 0;
        return;
    }
    Sequencer.OpenMusicDevice();
    PlayMusic();
}

void MusicController::PlayMusic() {
    if (!AppActive) return;
    Sequencer.StartSong(Songs[CurrentSong].Path);
}

void MusicController::ResetForTests() {
    CloseMusic();
    CurrentSong = 0;
    Songs[0] = SongEntry{};
    AppActive = 0;
    MusicStarted = 0;
}

void MusicController::CloseMusic() { Sequencer.CloseMidiOut(); }

void MusicController::OnActivateApp(WPARAM active) {
    AppActive = active ? 1 : 0;
    if (!active) CloseMusic();
    else if (MusicStarted == 1) InitMusic();
}
