// PlaySound from memory (one channel, a new sound replaces the one playing, the fill sound loops),
// and a waveOut stream that the program's own effect mixer feeds.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include "platform/sound/win32/native_sound.h"

#include <memory>
#include <vector>

namespace platform::win32 {

// Plays sound through WINMM by two separate routes. One hands a whole WAVE to PlaySound; the other
// keeps a ring of prepared waveOut blocks that the caller polls with FreeWaveBlock, fills, and
// passes to QueueWaveBlock. The WHDR_DONE flag in each header tells who holds a block, and one
// event wakes the waiting caller.
bool HasWaveOutput() { return waveOutGetNumDevs() > 0; }

bool PlayWaveFromMemory(const std::uint8_t* data, std::size_t size, bool loop) {
    (void)size;  // PlaySound reads the length from the RIFF header
    const DWORD flags = SND_MEMORY | SND_ASYNC | SND_NODEFAULT | (loop ? SND_LOOP : 0);
    return PlaySoundA(reinterpret_cast<LPCSTR>(data), nullptr, flags) != FALSE;
}

void StopWaveSound() { PlaySoundA(nullptr, nullptr, 0); }

struct WaveStream {
    HWAVEOUT device = nullptr;
    HANDLE done = nullptr;
    std::vector<WAVEHDR> headers;
    std::vector<std::vector<std::int16_t>> samples;
};

WaveStream* OpenWaveStream(unsigned rate, int blocks, int frames) {
    auto stream = std::make_unique<WaveStream>();
    // Auto-reset and initially unsignalled: a wait that succeeds consumes the signal, so several
    // blocks finishing together may give only one wake-up.
    stream->done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!stream->done) return nullptr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = rate * 2;
    if (waveOutOpen(&stream->device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(stream->done), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        CloseHandle(stream->done);
        return nullptr;
    }
    // Both vectors get their final size before any address is taken, since the device keeps
    // pointers into them until the stream closes.
    stream->headers.resize(std::size_t(blocks));
    stream->samples.assign(std::size_t(blocks), std::vector<std::int16_t>(std::size_t(frames)));
    for (int i = 0; i < blocks; ++i) {
        WAVEHDR& h = stream->headers[std::size_t(i)];
        h.lpData = reinterpret_cast<LPSTR>(stream->samples[std::size_t(i)].data());
        // Length in bytes, two per mono sample: 256 frames give 512.
        h.dwBufferLength = DWORD(frames) * 2;
        waveOutPrepareHeader(stream->device, &h, sizeof(h));
        h.dwFlags |= WHDR_DONE;  // free to fill
    }
    return stream.release();
}

void CloseWaveStream(WaveStream* stream) {
    if (!stream) return;
    // Reset hands back blocks still queued; unpreparing a header the device holds would fail, and
    // its memory is freed below.
    waveOutReset(stream->device);
    for (WAVEHDR& h : stream->headers) waveOutUnprepareHeader(stream->device, &h, sizeof(h));
    waveOutClose(stream->device);
    CloseHandle(stream->done);
    delete stream;
}

std::int16_t* FreeWaveBlock(WaveStream* stream, int block) {
    WAVEHDR& h = stream->headers[std::size_t(block)];
    return (h.dwFlags & WHDR_DONE) ? stream->samples[std::size_t(block)].data() : nullptr;
}

void QueueWaveBlock(WaveStream* stream, int block) {
    WAVEHDR& h = stream->headers[std::size_t(block)];
    // Cleared before the write, so FreeWaveBlock returns null for this block until the device sets
    // the flag again.
    h.dwFlags &= ~DWORD(WHDR_DONE);
    waveOutWrite(stream->device, &h, sizeof(h));
}

void WaitForWaveBlock(WaveStream* stream, unsigned timeoutMs) { WaitForSingleObject(stream->done, timeoutMs); }

}  // namespace platform::win32
