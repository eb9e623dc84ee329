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

// What a fill's steps need, fixed for the whole fill. A queued point is x in the low half of the
// word and its pixel's index in the high half: each neighbour is one addition away, and the page
// edges are comparisons against fixed limits.
struct FillArea {
    BYTE* pixels;
    std::uint32_t rowLength;
    std::uint32_t lastX;
    std::uint32_t topRowStart;  // rows are stored bottom-up, so this is the row of y = 0
    BYTE colour;
};

// The fill's steps for as long as the queue has room for a step's four points. It is made once for
// each set of features it serves, so the loop carries no test for a feature that is switched off,
// and it is kept out of line so that it calls nothing on the fast path and holds its values in
// registers. Returns the step counter.
template <bool kCountSteps, bool kPumpMessages>
[[gnu::noinline]] int FillWhileRoom(BYTE* __restrict pixels, const FillArea area, PointQueue& queue, int steps,
                                    FloodAnimation& animation, FloodMessagePump& pump) {
    using Word = PointQueue::Word;
    const std::uint32_t rowLength = area.rowLength;
    const std::ptrdiff_t above = rowLength;  // the next row on in the buffer is the row above
    const std::uint32_t lastX = area.lastX;
    const std::uint32_t topRowStart = area.topRowStart;
    const BYTE colour = area.colour;
    const Word up = Word{rowLength} << 32;
    const Word right = (Word{1} << 32) + 1;
    const auto fillable = [colour](BYTE pixel) { return pixel != kOutlineIndex && pixel != colour; };

    queue.TakeWhileRoom(4, [&](const Word point, const auto append) {
        const std::uint32_t px = static_cast<std::uint32_t>(point);
        const std::uint32_t index = static_cast<std::uint32_t>(point >> 32);
        BYTE* const at = pixels + index;
        if (index < topRowStart && fillable(at[above])) {
            append(point + up);
            at[above] = colour;
        }
        if (index >= rowLength && fillable(at[-above])) {
            append(point - up);
            at[-above] = colour;
        }
        if (px > 0 && fillable(at[-1])) {
            append(point - right);
            at[-1] = colour;
        }
        if (px < lastX && fillable(at[1])) {
            append(point + right);
            at[1] = colour;
        }
        if constexpr (kCountSteps) {
            if (++steps >= kStepsPerFrame) {
                steps = 0;
                animation.Frame(static_cast<int>(px), static_cast<int>((topRowStart - index + px) / rowLength));
            }
        }
        if constexpr (kPumpMessages) pump.PumpOne();
    });
    return steps;
}

template <bool kCountSteps, bool kPumpMessages>
void Fill(const FillArea& area, int x, int y, FloodAnimation& animation, FloodMessagePump& pump) {
    const std::uint32_t seedIndex = area.topRowStart - static_cast<std::uint32_t>(y) * area.rowLength + static_cast<std::uint32_t>(x);
    PointQueue queue(PointQueue::Pack(x, static_cast<std::int32_t>(seedIndex)));
    int steps = 0;
    for (;;) {
        steps = FillWhileRoom<kCountSteps, kPumpMessages>(area.pixels, area, queue, steps, animation, pump);
        if (queue.Empty()) break;
        queue.MakeRoom(4);
    }
}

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
    const std::uint32_t rowLength = static_cast<std::uint32_t>(Width());
    const FillArea area{m_lpDib.get(), rowLength, rowLength - 1, static_cast<std::uint32_t>(Height() - 1) * rowLength,
                        static_cast<BYTE>(colour)};
    const bool counting = options.frames || options.frameObserver;
    const auto fill = counting ? (options.messages ? &Fill<true, true> : &Fill<true, false>)
                               : (options.messages ? &Fill<false, true> : &Fill<false, false>);
    fill(area, x, y, animation, pump);
    animation.Finish();
}
