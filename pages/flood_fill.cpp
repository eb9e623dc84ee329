// The fill: a breadth-first flood from the clicked pixel over every pixel that is neither outline
// nor already the chosen colour, four-connected.
#include "diag/log.h"
#include "music/no_repeat_picker.h"
#include "music/sound_effects.h"
#include "pages/flood_animation.h"
#include "pages/flood_message_pump.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "pages/point_queue.h"

namespace {

constexpr int kStepsPerFrame = 2501;
constexpr int kFillLoopSound = 35;

}  // namespace

int LoadPages::IsPointOnDIBFillLocation(int x, int y, int colour) {
    if (HasPage() && x >= 0 && x < Width() && y >= 0 && y < Height()) {
        const BYTE pixel = Pixel(x, y);
        if (pixel != kOutlineIndex && pixel != colour) return 1;
    }
    LogMessage("LoadPages::IsPointOnDIBFillLocation NOT x %i y %i", x, y);
    return 0;
}

void LoadPages::FillPicDib(HWND window, int x, int y, int colour) {
    if (!HasPage() || x < 0 || x >= Width() || y < 0 || y >= Height()) return;
    const FloodOptions& options = m_floodOptions;
    if (options.sounds) PlaySoundEffect(PickNoRepeat(1, 34));
    FloodAnimation animation(*this, window, options, kFillLoopSound);
    FloodMessagePump pump;

    // The pump dispatches nothing that could replace the page, so the buffer and size stay valid.
    const int width = Width();
    const int height = Height();
    BYTE* const pixels = m_lpDib.get();
    const BYTE c = static_cast<BYTE>(colour);
    PointQueue queue(x, y);
    int steps = 0;
    while (!queue.Empty()) {
        const PagePoint point = queue.Front();
        // Rows are stored bottom-up: the pixel above is one row further on in the buffer.
        BYTE* const at = pixels + static_cast<std::ptrdiff_t>(height - 1 - point.y) * width + point.x;
        if (point.y > 0 && at[width] != kOutlineIndex && at[width] != c) {
            queue.Append(point.x, point.y - 1);
            at[width] = c;
        }
        if (point.y + 1 < height && at[-width] != kOutlineIndex && at[-width] != c) {
            queue.Append(point.x, point.y + 1);
            at[-width] = c;
        }
        if (point.x > 0 && at[-1] != kOutlineIndex && at[-1] != c) {
            queue.Append(point.x - 1, point.y);
            at[-1] = c;
        }
        if (point.x + 1 < width && at[1] != kOutlineIndex && at[1] != c) {
            queue.Append(point.x + 1, point.y);
            at[1] = c;
        }
        queue.RemoveFront();
        if (++steps >= kStepsPerFrame) {
            steps = 0;
            animation.Frame(point.x, point.y);
        }
        if (options.messages) pump.PumpOne();
    }
    animation.Finish();
}
