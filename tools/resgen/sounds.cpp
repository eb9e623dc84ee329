#include "tools/resgen/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/resgen/image.h"
#include "tools/resgen/sound_table.h"

namespace resgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

enum class Timbre { Bell, Marimba, Flute, Chip };

// One fill sound: a short rising or bouncing figure of notes, each struck and decaying.
struct FillSound {
    int root;            // MIDI note of the first step
    int steps[5];        // semitones above root; a negative entry ends the figure
    Timbre timbre;
    double glide;        // semitones each note slides up while it sounds
};

constexpr FillSound kFillSounds[sounds::kLastFillStart] = {
    {72, {0, 4, 7, 12, -1}, Timbre::Bell, 0},     {74, {0, 3, 7, 10, -1}, Timbre::Marimba, 0},
    {67, {0, 5, 9, 12, -1}, Timbre::Flute, 0.3},  {76, {0, 2, 4, 7, -1}, Timbre::Chip, 0},
    {72, {12, 7, 4, 0, 7}, Timbre::Marimba, 0},   {79, {0, 4, 7, -1, 0}, Timbre::Bell, 0},
    {69, {0, 4, 7, 9, 12}, Timbre::Flute, 0},     {71, {0, 5, 7, 12, -1}, Timbre::Chip, 0.5},
    {64, {0, 7, 12, 16, -1}, Timbre::Marimba, 0}, {77, {0, 2, 5, 9, -1}, Timbre::Bell, 0},
    {72, {0, 7, 4, 12, -1}, Timbre::Flute, 0},    {67, {0, 4, 2, 7, 12}, Timbre::Chip, 0},
    {81, {0, -1, 0, 0, 0}, Timbre::Bell, 2.0},    {60, {0, 12, 7, 19, -1}, Timbre::Marimba, 0},
    {74, {0, 5, 9, -1, 0}, Timbre::Flute, 0.6},   {70, {0, 2, 4, 5, 7}, Timbre::Chip, 0},
    {76, {0, 3, 5, 10, -1}, Timbre::Marimba, 0},  {65, {0, 4, 7, 11, 12}, Timbre::Bell, 0},
    {79, {0, -1, 0, 0, 0}, Timbre::Flute, 4.0},   {69, {0, 7, 0, 12, -1}, Timbre::Chip, 0},
    {62, {0, 5, 10, 14, -1}, Timbre::Marimba, 0}, {84, {0, 5, 0, 7, -1}, Timbre::Bell, 0},
    {72, {0, 2, 7, 9, 14}, Timbre::Flute, 0},     {64, {0, 4, 7, -1, 0}, Timbre::Chip, 1.0},
    {67, {0, 9, 5, 12, -1}, Timbre::Marimba, 0},  {71, {0, 4, 7, 12, 16}, Timbre::Bell, 0},
    {60, {0, 7, 12, -1, 0}, Timbre::Flute, 0.2},  {77, {0, 4, 7, 4, 12}, Timbre::Chip, 0},
    {74, {0, 7, 12, 7, 19}, Timbre::Marimba, 0},  {69, {0, 3, 7, 12, -1}, Timbre::Bell, 0.4},
    {65, {0, 2, 4, 9, 12}, Timbre::Flute, 0},     {83, {0, -1, 0, 0, 0}, Timbre::Chip, 3.0},
    {62, {0, 4, 9, 12, -1}, Timbre::Marimba, 0},  {75, {0, 5, 7, 10, 12}, Timbre::Bell, 0},
};

double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// One waveform sample at the given phase (in cycles) and time since the note was struck.
double Voice(Timbre timbre, double phase, double t) {
    const double w = kTwoPi * phase;
    switch (timbre) {
        case Timbre::Bell:
            return (std::sin(w) + 0.35 * std::sin(2 * w) * std::exp(-t * 18) + 0.2 * std::sin(3.01 * w)) / 1.5;
        case Timbre::Marimba:
            return (std::sin(w) + 0.5 * std::sin(4 * w) * std::exp(-t * 40)) / 1.4;
        case Timbre::Flute:
            return (std::sin(w) + 0.12 * std::sin(2 * w) + 0.05 * std::sin(3 * w)) / 1.1;
        case Timbre::Chip: {
            // a softened square: odd harmonics falling off quickly
            return (std::sin(w) + std::sin(3 * w) / 5 + std::sin(5 * w) / 12) / 1.2;
        }
    }
    return 0;
}

double DecayRate(Timbre timbre) {
    switch (timbre) {
        case Timbre::Bell: return 7;
        case Timbre::Marimba: return 14;
        case Timbre::Flute: return 3;
        case Timbre::Chip: return 9;
    }
    return 8;
}

// Fades the first and last few milliseconds so no sound starts or ends with a click.
void SoftEdges(std::vector<float>& samples, int fadeSamples) {
    const int n = static_cast<int>(samples.size());
    for (int i = 0; i < fadeSamples && i < n; ++i) {
        const float gain = float(i) / fadeSamples;
        samples[i] *= gain;
        samples[n - 1 - i] *= gain;
    }
}

// A sound still ringing when its samples run out would stop with a step: the last tens of
// milliseconds fall away along a raised cosine, so the final 5 ms are close to silence.
void FadeOut(std::vector<float>& samples, int fadeSamples) {
    const int n = static_cast<int>(samples.size());
    for (int i = 0; i < fadeSamples && i < n; ++i) {
        const double gain = 0.5 - 0.5 * std::cos(3.14159265358979 * i / fadeSamples);
        samples[n - 1 - i] *= float(gain);
    }
}

std::vector<float> FillFigure(const FillSound& sound, int count) {
    int notes = 0;
    while (notes < 5 && sound.steps[notes] >= 0) ++notes;
    std::vector<float> out(count, 0.0f);
    const int noteSamples = count / (notes + 1);  // the last note rings on for two steps
    for (int k = 0; k < notes; ++k) {
        const int start = k * noteSamples;
        double phase = 0;
        for (int i = start; i < count; ++i) {
            const double t = double(i - start) / kSampleRate;
            const double note = sound.root + sound.steps[k] + sound.glide * std::min(1.0, t / 0.12);
            phase += NoteHz(note) / kSampleRate;
            const double attack = std::min(1.0, t / 0.004);
            const double env = attack * std::exp(-t * DecayRate(sound.timbre));
            out[i] += float(0.55 * env * Voice(sound.timbre, phase, t));
        }
    }
    SoftEdges(out, kSampleRate / 200);
    FadeOut(out, kSampleRate / 25);
    return out;
}

// A loop of exactly count samples: every partial makes a whole number of cycles over the loop, and the
// sum is 0 at sample 0, so the repetition joins without a step.
std::vector<float> Loop(int count, int baseCycles, double tremoloDepth) {
    std::vector<float> out(count);
    for (int i = 0; i < count; ++i) {
        const double x = kTwoPi * i / count;
        const double tremolo = 1.0 - tremoloDepth * (0.5 - 0.5 * std::cos(2 * x));
        const double v = std::sin(baseCycles * x) + 0.4 * std::sin(2 * baseCycles * x) +
                         0.2 * std::sin((3 * baseCycles / 2) * x);
        out[i] = float(0.3 * tremolo * v);
    }
    return out;
}

// The wipe: a bright upward swoosh with a little sparkle on top.
std::vector<float> Wipe(int count) {
    std::vector<float> out(count);
    std::srand(37);
    double phase = 0, sparklePhase = 0, noise = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        const double hz = 260 * std::pow(5.0, t);
        phase += hz / kSampleRate;
        sparklePhase += (hz * 3.0) / kSampleRate;
        noise = 0.85 * noise + 0.15 * (std::rand() / double(RAND_MAX) * 2 - 1);
        const double env = std::sin(3.14159265 * t);
        out[i] = float(env * (0.35 * std::sin(kTwoPi * phase) + 0.12 * std::sin(kTwoPi * sparklePhase) +
                              0.25 * noise));
    }
    SoftEdges(out, kSampleRate / 200);
    return out;
}

// The button click: a short wooden "tock" whose pitch drops.
std::vector<float> Click(int count) {
    std::vector<float> out(count);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        phase += (900 + 600 * std::exp(-t * 60)) / kSampleRate;
        const double env = std::min(1.0, t / 0.001) * std::exp(-t * 45);
        out[i] = float(0.6 * env * (std::sin(kTwoPi * phase) + 0.3 * std::sin(kTwoPi * 2.7 * phase)));
    }
    SoftEdges(out, kSampleRate / 500);
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeWave(const std::vector<float>& samples, int bits) {
    const std::uint32_t bytesPerSample = bits / 8;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * bytesPerSample;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string_view("RIFF")) out.push_back(c);
    PutLe32(out, 36 + dataBytes);
    for (char c : std::string_view("WAVEfmt ")) out.push_back(c);
    PutLe32(out, 16);
    PutLe16(out, 1);
    PutLe16(out, 1);
    PutLe32(out, kSampleRate);
    PutLe32(out, kSampleRate * bytesPerSample);
    PutLe16(out, bytesPerSample);
    PutLe16(out, bits);
    for (char c : std::string_view("data")) out.push_back(c);
    PutLe32(out, dataBytes);
    for (float s : samples) {
        const double v = std::clamp(double(s), -1.0, 1.0);
        if (bits == 8) {
            out.push_back(static_cast<std::uint8_t>(std::lround(128 + v * 127)));
        } else {
            PutLe16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
        }
    }
    return out;
}

std::vector<std::uint8_t> MakeSound(int number) {
    const SoundSize& size = kSoundSizes[number - 1];
    const int count = SampleCount(size);
    std::vector<float> samples;
    if (number <= sounds::kLastFillStart) samples = FillFigure(kFillSounds[number - 1], count);
    else if (number == sounds::kFillLoop) samples = Loop(count, 18, 0.5);
    else if (number == sounds::kWipeLoop) samples = Loop(count, 24, 0.3);
    else if (number == sounds::kClear) samples = Wipe(count);
    else samples = Click(count);
    return EncodeWave(samples, size.bits);
}

}  // namespace resgen
