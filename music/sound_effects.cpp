#include "music/sound_effects.h"

#include "music/sound_numbers.h"

#include "platform/resources.h"
#include "platform/sound.h"

namespace {
constexpr int kSoundCount = sounds::kCount;

// Index 0 holds nothing; an entry stays null when its resource is missing.
const void* SoundData[kSoundCount + 1] = {};

LPCSTR SoundFor(int number) {
    if (number < 1 || number > kSoundCount) {
        return nullptr;
    }
    return static_cast<LPCSTR>(SoundData[number]);
}
}  // namespace

void LoadSoundEffects(HINSTANCE instance) {
    for (int number = 1; number <= kSoundCount; ++number) {
        const void* data = nullptr;
        if (HRSRC resource = FindResourceA(instance, MAKEINTRESOURCEA(number), "WAVE")) {
            if (HGLOBAL loaded = LoadResource(instance, resource)) {
                data = LockResource(loaded);
            }
        }
        SoundData[number] = data;
    }
}

// A null entry reaches PlaySoundA as no sound, which stops whatever plays.
void PlaySoundEffect(int number) { PlaySoundA(SoundFor(number), nullptr, SND_ASYNC | SND_MEMORY); }

void PlaySoundEffectLooped(int number) {
    PlaySoundA(SoundFor(number), nullptr, SND_ASYNC | SND_MEMORY | SND_LOOP);
}

void StopSoundEffects() { PlaySoundA(nullptr, nullptr, 0); }

// Locked resource data lives as long as the process.
void ReleaseSoundEffects() {}
