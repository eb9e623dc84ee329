// The program's 38 short sounds, played by number on the one effect channel.
#pragma once
#include "platform/types.h"

void LoadSoundEffects(HINSTANCE instance);
void PlaySoundEffect(int number);
void PlaySoundEffectLooped(int number);
void StopSoundEffects();
void ReleaseSoundEffects();
