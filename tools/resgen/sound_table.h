// The 38 sounds: sample width and stored size of each WAVE file, by sound number.
#pragma once
#include "music/sound_numbers.h"

namespace resgen {

struct SoundSize {
    int number;
    int bits;
    int fileBytes;
};

constexpr int kSampleRate = 22050;
constexpr int kWaveHeaderBytes = 44;

constexpr SoundSize kSoundSizes[sounds::kCount] = {
    {1, 16, 19756}, {2, 16, 19830}, {3, 16, 20068}, {4, 16, 19916}, {5, 8, 10102},  {6, 8, 9689},
    {7, 8, 9696},   {8, 8, 10268},  {9, 8, 10209},  {10, 8, 9355},  {11, 8, 10271}, {12, 8, 10228},
    {13, 8, 9854},  {14, 8, 10309}, {15, 8, 9314},  {16, 8, 9463},  {17, 8, 10000}, {18, 8, 9674},
    {19, 8, 9983},  {20, 8, 9391},  {21, 8, 10376}, {22, 8, 9732},  {23, 8, 9853},  {24, 8, 9936},
    {25, 8, 9897},  {26, 8, 9467},  {27, 8, 10166}, {28, 8, 9887},  {29, 8, 10286}, {30, 8, 10178},
    {31, 8, 10260}, {32, 8, 9241},  {33, 8, 10196}, {34, 8, 9890},  {35, 16, 2234}, {36, 16, 2188},
    {37, 16, 18084}, {38, 16, 4658},
};

static_assert(kSoundSizes[sounds::kCount - 1].number == sounds::kCount);

// Samples that fit the stored size. A RIFF file always has an even length, so a sound whose table size
// is odd comes out one byte shorter.
constexpr int SampleCount(const SoundSize& s) {
    const int dataBytes = s.fileBytes - kWaveHeaderBytes;
    const int bytesPerSample = s.bits / 8;
    if (bytesPerSample == 1) return dataBytes % 2 == 0 ? dataBytes : dataBytes - 1;
    return dataBytes / 2;
}

}  // namespace resgen
