// The product's sound-effect channel on the one SDL audio device, which the music shares.
#pragma once
#include <memory>

#include "platform/core/host.h"

// What the stream asks of a sound server between the program and the card (PulseAudio, or
// PipeWire's pulse server): the whole latency it may keep queued. SDL alone asks for one device
// buffer (11.6 ms), of which the server gives the card about 3 ms, and a busy machine that keeps
// the audio thread waiting longer leaves a hole in the music. 30 ms keeps holes away under a busy
// process on every core while a tap still sounds well within 50 ms (BENCHMARKS.md, "The sound on a
// busy machine").
constexpr int kSoundServerLatencyMs = 30;

// Opens the audio device at 44100 Hz, stereo, 16-bit. Null when there is no device or the audio
// server refuses: the program then runs silently. `serverLatencyMs` 0 asks a server for nothing of
// its own (SDL's device buffer alone); a user's own PULSE_LATENCY_MSEC always wins.
std::unique_ptr<platform::AudioOut> CreateSdlAudio(int serverLatencyMs = kSoundServerLatencyMs);
