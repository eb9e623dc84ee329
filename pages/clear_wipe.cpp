// The clear wipe: every pixel that is not outline turns unfilled grey, spreading from the page
// centre as a diamond that grows about six pixels per frame. Marks in the work buffer steer it, so
// it passes through the outline and reaches the whole page.
#include <algorithm>
#include <cstring>

#include "music/sound_effects.h"
#include "music/sound_numbers.h"
#include "pages/flood_animation.h"
#include "pages/flood_message_pump.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "pages/point_queue.h"

namespace {

constexpr BYTE kNotReached = 1;
constexpr BYTE kReached = 225;
constexpr int kRingsPerFrame = 6;

}  // namespace

void LoadPages::ClearPicDib(HWND window) {
    if (!HasPage()) return;
    const FloodOptions& options = m_floodOptions;
    const int width = Width();
    const int height = Height();
    const std::size_t pixelCount = static_cast<std::size_t>(width) * height;
    // Sized by the page, not by biSizeImage: an eight-bit file keeps the value it was read with.
    m_lpDibWork = std::make_unique<BYTE[]>(pixelCount);
    BYTE* const marks = m_lpDibWork.get();
    std::memset(marks, kNotReached, pixelCount);
    BYTE* const pixels = m_lpDib.get();

    if (options.sounds) PlaySoundEffect(sounds::kClear);
    FloodAnimation animation(*this, window, options, sounds::kWipeLoop);
    FloodMessagePump pump;

    PagePoint current{width / 2, height / 2};
    PagePoint reference = current;
    PointQueue queue(current.x, current.y);
    while (!queue.Empty()) {
        while (!queue.Empty() && current.x + current.y < reference.x + reference.y + kRingsPerFrame) {
            current = queue.Front();
            const std::size_t at = static_cast<std::size_t>(height - 1 - current.y) * width + current.x;
            auto reach = [&](std::size_t index, int x, int y) {
                if (marks[index] == kReached) return;
                queue.Append(x, y);
                marks[index] = kReached;
                if (pixels[index] != kOutlineIndex) pixels[index] = kUnfilledIndex;
            };
            if (current.y > 0) reach(at + width, current.x, current.y - 1);
            if (current.y + 1 < height) reach(at - width, current.x, current.y + 1);
            if (current.x > 0) reach(at - 1, current.x - 1, current.y);
            if (current.x + 1 < width) reach(at + 1, current.x + 1, current.y);
            queue.RemoveFront();
        }
        reference = current;
        animation.Frame(current.x, current.y);
        if (options.messages) pump.PumpOne();
    }
    animation.Finish();
}
