// The narrow interface a host implements: the SDL product host or the headless test host.
// Only platform/ sees this header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/display.h"
#include "platform/types.h"

namespace platform {

struct InputEvent {
    enum class Kind { MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Close, Activate, Deactivate, Minimized, Restored };
    Kind kind = Kind::MouseMove;
    int x = 0;  // screen coordinates, for mouse events
    int y = 0;
    int button = 0;   // 0 left, 1 right, 2 middle
    UINT vk = 0;      // virtual-key code, for key events
    char ch = 0;      // the character the key types (0 for none), for WM_CHAR
    bool repeat = false;
};

enum class SystemCursor { Arrow, Wait };

// A cursor or icon picture: 32-bit 0xAARRGGBB pixels, top row first.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    const std::uint32_t* pixels = nullptr;
};

// What an audio output mixes into its stream after the effects, on its audio thread: the music's
// synthesizer. Its owner keeps it alive for as long as any output may hold it.
class AudioRenderer {
public:
    virtual ~AudioRenderer() = default;
    // Adds `frames` frames to interleaved 16-bit stereo at the output's rate.
    virtual void MixInto(std::int16_t* stereo, int frames) = 0;
    // Nothing sounds and nothing waits to: the output may stop pulling.
    virtual bool Idle() const = 0;
    // The output stops pulling: false when something came in meanwhile (it stays awake). After
    // true, the renderer's next message calls the wake it was given, once.
    virtual bool Sleep() = 0;
    // Before the output mixes it: `wake` ends the output's rest, from any thread, at any time (also
    // after the output closed).
    virtual void SetWake(std::function<void()> wake) = 0;
};

// Sound effects: one channel, a new sound replaces the one playing. The music renders into the
// same stream.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual void PlayWave(const std::uint8_t* data, std::size_t size, bool loop) = 0;
    virtual void StopWave() = 0;
    // The stream's rate when it is 16-bit stereo, which a renderer can mix into; 0 when it is not.
    virtual int RendererRate() const { return 0; }
    // Mixes `renderer` into the stream from now on. Window thread.
    virtual void SetRenderer(AudioRenderer* renderer) { (void)renderer; }
};

class Host {
public:
    virtual ~Host() = default;
    // Opens the display for the first top-level window; until then a host keeps off the display,
    // so a second start hands over without paying for it. False when there is none: the window is
    // not created. Later calls give the same answer.
    virtual bool OpenDisplay() { return true; }
    // Monotonic microseconds. The headless host returns a virtual clock.
    virtual std::uint64_t NowMicros() = 0;
    virtual void SleepMicros(std::uint64_t us) = 0;
    // Called on the window thread only when nothing is queued: block until input may have
    // arrived (PushInput wakes it) or the timeout passes. timeoutMs ~0u means no timeout.
    virtual void WaitForEvents(std::uint32_t timeoutMs) = 0;
    // Wakes WaitForEvents from any thread.
    virtual void Wake() = 0;
    // Moves pending host input into the core with PushInput. Window thread only.
    virtual void PumpEvents() = 0;
    // Shows the screen (kScreenWidth x kScreenHeight, 0x00RRGGBB, top row first).
    virtual void Present(const std::uint32_t* pixels) = 0;
    virtual void SetSystemCursor(SystemCursor cursor) = 0;
    virtual void SetCursorImage(const CursorImage& image) = 0;
    virtual void SetIcon(const CursorImage& image) = 0;
    // Shows or hides the program's window; minimized shows it as an icon.
    virtual void ShowWindow(bool visible, bool minimized) = 0;
    virtual void Raise() = 0;
    // Full screen on the desktop (never a change of resolution). False when refused.
    virtual bool SetFullScreen(bool on) = 0;
    // The sound-effect channel; null when there is no audio device.
    virtual AudioOut* Audio() = 0;
    // Where the pointer is, in screen coordinates.
    virtual POINT CursorPos() = 0;
};

void SetHost(Host* host);
Host& CurrentHost();  // the installed host; a host must be installed

namespace core {
Host* HostOrNull();  // the installed host, or null before one is installed
void WakeHost();     // wakes the installed host's wait, if any; safe from any thread

// The audio output's opening, for the music: a host announces its output when it opens (after the
// first frame) and null before it closes; the MIDI service listens, and hears at once of an output
// already open. Window thread.
using AudioOutputListener = std::function<void(AudioOut* output)>;
void AnnounceAudioOutput(AudioOut* output);
void ListenForAudioOutput(AudioOutputListener listener);
}

// Queues host input for the window thread. Safe from any thread.
void PushInput(const InputEvent& event);
// Queues several events as one arrival: the window thread takes none of them before all are queued.
void PushInputs(const InputEvent* events, std::size_t count);

}  // namespace platform
