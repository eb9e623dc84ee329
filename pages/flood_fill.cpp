// The fill: a breadth-first flood from the clicked pixel over every pixel that is neither outline
// nor already the chosen colour, four-connected.
#include "diag/log.h"
#include "music/no_repeat_picker.h"
#include "music/sound_effects.h"
#include "music/sound_numbers.h"
#include "pages/flood_animation.h"
#include "pages/flood_message_pump.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "pages/point_queue.h"

namespace {

constexpr int kStepsPerFrame = 2501;

// What a fill's steps need, fixed for the whole fill. A queued point is its pixel's index in the
// low half of the word and x - 1 in the high half (x = 0 wraps to the top of the range): each
// neighbour is one addition away, one comparison of the whole word finds the columns clear of the
// left and right edges, and one of the index finds the rows clear of the top and bottom.
struct FillArea {
    BYTE* pixels;
    std::uint32_t rowLength;
    std::uint32_t topRowStart;  // rows are stored bottom-up, so this is the row of y = 0
    BYTE colour;
};

// The page size the program loads, for which the limits are built into the loop.
struct FixedSize {
    explicit FixedSize(const FillArea&) {}
    static constexpr std::uint32_t RowLength() { return LoadPages::kPageWidth; }
    static constexpr std::uint32_t TopRowStart() { return (LoadPages::kPageHeight - 1) * LoadPages::kPageWidth; }
};
struct AnySize {
    explicit AnySize(const FillArea& area) : rowLength(area.rowLength), topRowStart(area.topRowStart) {}
    std::uint32_t RowLength() const { return rowLength; }
    std::uint32_t TopRowStart() const { return topRowStart; }
    std::uint32_t rowLength;
    std::uint32_t topRowStart;
};

// The fill's steps for as long as the queue has room for a step's four points. It is made once for
// each set of features it serves, so the loop carries no test for a feature that is switched off,
// and it is kept out of line so that it calls nothing on the fast path and holds its values in
// registers. Returns the step counter.
template <typename Size, bool kCountSteps, bool kPumpMessages>
[[gnu::noinline]] int FillWhileRoom(BYTE* __restrict pixels, const FillArea& area, PointQueue& queue, int steps,
                                    FloodAnimation& animation, FloodMessagePump& pump) {
    using Word = PointQueue::Word;
    const Size size(area);
    const std::uint32_t rowLength = size.RowLength();
    const std::ptrdiff_t above = rowLength;  // the next row on in the buffer is the row above
    const std::uint32_t lastX = rowLength - 1;
    const std::uint32_t topRowStart = size.TopRowStart();
    const BYTE colour = area.colour;
    const Word up = rowLength;
    const Word right = (Word{1} << 32) + 1;
    const Word insideColumnsEnd = Word{rowLength - 2} << 32;

    queue.TakeWhileRoom(4, [&](const Word point, const auto append) {
        const std::uint32_t index = static_cast<std::uint32_t>(point);
        BYTE* const at = pixels + index;
        const auto visit = [&](BYTE* neighbour, Word word) {
            // Most neighbours that hold the fill were reached already, so that test comes first.
            const BYTE value = *neighbour;
            if (value == colour || value == kOutlineIndex) return;
            append(word);
            *neighbour = colour;
        };
        // Away from the page edges one test stands for the four.
        const bool inside = (point < insideColumnsEnd) & (index - rowLength < topRowStart - rowLength);
        if (inside) [[likely]] {
            visit(at + above, point + up);
            visit(at - above, point - up);
            visit(at - 1, point - right);
            visit(at + 1, point + right);
        } else {
            const std::uint32_t px = static_cast<std::uint32_t>(point >> 32) + 1;
            if (index < topRowStart) visit(at + above, point + up);
            if (index >= rowLength) visit(at - above, point - up);
            if (px > 0) visit(at - 1, point - right);
            if (px < lastX) visit(at + 1, point + right);
        }
        if constexpr (kCountSteps) {
            if (++steps >= kStepsPerFrame) {
                steps = 0;
                const std::uint32_t px = static_cast<std::uint32_t>(point >> 32) + 1;
                animation.Frame(static_cast<int>(px), static_cast<int>((topRowStart - index + px) / rowLength));
            }
        }
        if constexpr (kPumpMessages) pump.PumpOne();
    });
    return steps;
}

template <typename Size, bool kCountSteps, bool kPumpMessages>
void Fill(const FillArea& area, int x, int y, FloodAnimation& animation, FloodMessagePump& pump) {
    const std::uint32_t seedIndex =
        area.topRowStart - static_cast<std::uint32_t>(y) * area.rowLength + static_cast<std::uint32_t>(x);
    PointQueue queue(PointQueue::Pack(static_cast<std::int32_t>(seedIndex), x - 1));
    int steps = 0;
    for (;;) {
        steps = FillWhileRoom<Size, kCountSteps, kPumpMessages>(area.pixels, area, queue, steps, animation, pump);
        if (queue.Empty()) break;
        queue.MakeRoom(4);
    }
}

template <typename Size>
void FillWithOptions(const FillArea& area, int x, int y, const FloodOptions& options, FloodAnimation& animation,
                     FloodMessagePump& pump) {
    const bool counting = options.frames || options.frameObserver;
    const auto fill = counting ? (options.messages ? &Fill<Size, true, true> : &Fill<Size, true, false>)
                               : (options.messages ? &Fill<Size, false, true> : &Fill<Size, false, false>);
    fill(area, x, y, animation, pump);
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
    if (options.sounds) PlaySoundEffect(PickNoRepeat(sounds::kFirstFillStart, sounds::kLastFillStart));
    FloodAnimation animation(*this, window, options, sounds::kFillLoop);
    FloodMessagePump pump;

    // The pump dispatches nothing that could replace the page, so the buffer and size stay valid.
    const std::uint32_t rowLength = static_cast<std::uint32_t>(Width());
    const FillArea area{m_lpDib.get(), rowLength, static_cast<std::uint32_t>(Height() - 1) * rowLength,
                        static_cast<BYTE>(colour)};
    if (Width() == kPageWidth && Height() == kPageHeight)
        FillWithOptions<FixedSize>(area, x, y, options, animation, pump);
    else
        FillWithOptions<AnySize>(area, x, y, options, animation, pump);
    animation.Finish();
}
