/*
 * Passes sound effects from the program's memory to the page's script, which does the playing.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

// slice copies the bytes out of the heap, so the page keeps its own data after the caller's buffer
// is gone.
EM_JS(void, pintaloo_js_play_wave, (const std::uint8_t* data, int size, int loop), {
    Module.pintaloo.playWave(HEAPU8.slice(data, data + size), loop !== 0);
});
EM_JS(void, pintaloo_js_stop_wave, (), { Module.pintaloo.stopWave(); });

namespace platform::web {
namespace {

class WebAudioOut : public AudioOut {
public:
    void PlayWave(const std::uint8_t* data, std::size_t size, bool loop) override {
        // An empty request leaves the current sound playing.
        if (!data || size == 0) return;
        pintaloo_js_play_wave(data, static_cast<int>(size), loop ? 1 : 0);
    }
    void StopWave() override { pintaloo_js_stop_wave(); }
};

}  // namespace

std::unique_ptr<AudioOut> CreateWebAudio() { return std::make_unique<WebAudioOut>(); }

}  // namespace platform::web
