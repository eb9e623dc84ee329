#include "platform/web/web_host.h"

#include <emscripten.h>

#include <cstring>

#include "platform/web/web_audio.h"
#include "platform/web/web_keys.h"
#include "platform/clock/web/public.h"

// The page's side of the host lives in site/pintaloo-page.js as Module.pintaloo; these are its
// entry points.
EM_JS(void, pintaloo_js_present, (const std::uint8_t* rgba, int width, int height), {
    Module.pintaloo.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// Resolves at once when a wake is pending, else on the next input, wake or the timeout (-1: none).
EM_JS(void, pintaloo_js_wait, (double timeoutMs), {
    Asyncify.handleSleep(function(wakeUp) { Module.pintaloo.wait(timeoutMs, wakeUp); });
});
EM_JS(int, pintaloo_js_wake_pending, (), { return Module.pintaloo.takeWake() ? 1 : 0; });
EM_JS(void, pintaloo_js_wake, (), { Module.pintaloo.wake(); });
// Copies up to max queued input records of 6 ints each; returns how many.
EM_JS(int, pintaloo_js_take_input, (int* records, int max), {
    return Module.pintaloo.takeInput(HEAP32.subarray(records >> 2, (records >> 2) + max * 6), max);
});
EM_JS(void, pintaloo_js_system_cursor, (int wait), { Module.pintaloo.systemCursor(wait !== 0); });
EM_JS(void, pintaloo_js_cursor_image,
      (const std::uint8_t* rgba, int width, int height, int hotX, int hotY, const void* key), {
    Module.pintaloo.cursorImage(HEAPU8.slice(rgba, rgba + width * height * 4), width, height, hotX, hotY, key);
});
EM_JS(int, pintaloo_js_full_screen, (int on), { return Module.pintaloo.fullScreen(on !== 0) ? 1 : 0; });
EM_JS(void, pintaloo_js_raise, (), { window.focus(); });
EM_JS(int, pintaloo_js_cursor_x, (), { return Module.pintaloo.cursorX; });
EM_JS(int, pintaloo_js_cursor_y, (), { return Module.pintaloo.cursorY; });

namespace platform::web {
namespace {

// The input record the page queues: kind, x, y, button, virtual key, character | repeat << 8.
enum RecordKind { kMove, kDown, kUp, kKeyDown, kKeyUp, kClose, kActivate, kDeactivate };

InputEvent FromRecord(const int* r) {
    InputEvent in;
    using K = InputEvent::Kind;
    static constexpr K kinds[] = {K::MouseMove, K::MouseDown, K::MouseUp, K::KeyDown,
                                  K::KeyUp,     K::Close,     K::Activate, K::Deactivate};
    in.kind = kinds[r[0]];
    in.x = r[1];
    in.y = r[2];
    in.button = r[3];
    in.vk = static_cast<UINT>(r[4]);
    in.ch = static_cast<char>(r[5] & 0xFF);
    in.repeat = (r[5] >> 8) != 0;
    return in;
}

}  // namespace

WebHost::WebHost() : rgba_(std::size_t(kScreenWidth) * kScreenHeight * 4) {}
WebHost::~WebHost() = default;

std::uint64_t WebHost::NowMicros() { return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0); }

void WebHost::SleepMicros(std::uint64_t us) {
    // The browser's timers keep whole milliseconds; a shorter wait still gives the page its turn.
    // Inside the page's session query nothing may wait: the page's handler must return first.
    if (AnsweringSessionQuery()) return;
    const SuspendedIn sleeping(Suspension::Sleep);
    emscripten_sleep(static_cast<unsigned>((us + 999) / 1000));
}

void WebHost::WaitForEvents(std::uint32_t timeoutMs) {
    if (pintaloo_js_wake_pending() || AnsweringSessionQuery()) return;
    const SuspendedIn waiting(Suspension::Messages);
    pintaloo_js_wait(timeoutMs == ~0u ? -1.0 : double(timeoutMs));
}

void WebHost::Wake() { pintaloo_js_wake(); }

void WebHost::PumpEvents() {
    constexpr int kBatch = 64;
    int records[kBatch * 6];
    for (;;) {
        const int n = pintaloo_js_take_input(records, kBatch);
        for (int i = 0; i < n; ++i) {
            const int* r = records + i * 6;
            if (r[0] < kMove || r[0] > kDeactivate) continue;
            PushInput(FromRecord(r));
        }
        if (n < kBatch) return;
    }
}

void WebHost::Present(const std::uint32_t* pixels) {
    std::uint8_t* out = rgba_.data();
    const std::size_t count = std::size_t(kScreenWidth) * kScreenHeight;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out[3] = 0xFF;
        out += 4;
    }
    pintaloo_js_present(rgba_.data(), kScreenWidth, kScreenHeight);
}

void WebHost::SetSystemCursor(SystemCursor cursor) { pintaloo_js_system_cursor(cursor == SystemCursor::Wait); }

void WebHost::SetCursorImage(const CursorImage& image) {
    if (!image.pixels || image.width <= 0 || image.height <= 0) return;
    std::vector<std::uint8_t> rgba(std::size_t(image.width) * image.height * 4);
    for (std::size_t i = 0; i < std::size_t(image.width) * image.height; ++i) {
        const std::uint32_t p = image.pixels[i];
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
    }
    pintaloo_js_cursor_image(rgba.data(), image.width, image.height, image.hotX, image.hotY, image.pixels);
}

void WebHost::Raise() { pintaloo_js_raise(); }

bool WebHost::SetFullScreen(bool on) { return pintaloo_js_full_screen(on) != 0; }

AudioOut* WebHost::Audio() {
    if (!audio_) audio_ = CreateWebAudio();
    return audio_.get();
}

POINT WebHost::CursorPos() { return POINT{pintaloo_js_cursor_x(), pintaloo_js_cursor_y()}; }

}  // namespace platform::web

// The page turns a key event into its virtual key and character through the same table the
// native tests check. Returns vk | ch << 16.
extern "C" EMSCRIPTEN_KEEPALIVE int pintaloo_translate_key(const char* key, int ctrl) {
    const platform::web::WebKey k = platform::web::TranslateKey(key, ctrl != 0);
    return static_cast<int>(k.vk) | (static_cast<int>(static_cast<unsigned char>(k.ch)) << 16);
}
