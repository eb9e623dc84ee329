/*
 * Resize turns a target size into a placement and a table of sample positions for its columns and
 * rows; Update compares a frame with a copy of the last one and sends the parts that differ
 * through ScaleRows. The target must keep its pixels between calls, because unchanged parts are
 * not written again; a new size has to go through Resize and lost contents through Invalidate.
 */
#include "platform/sdl/screen_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/core/host.h"

namespace platform::sdl {
namespace {

constexpr int kTileWidth = 64, kTileHeight = 32;

// Red and blue share one multiplication, as the empty byte between them takes the fraction bits.
// The weights add up to 256, so equal colours come back unchanged and nothing overflows 32 bits; 0
// and 255 at w = 128 give 127.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t keep = 256 - w;
    std::uint32_t rb = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    std::uint32_t g = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return rb | g;
}

// The first target index at or after `from` whose first tap is at least `source`.
int FirstReaching(const auto& taps, int source) {
    // The binary search relies on `from` never falling along the taps, and yields their count when
    // none reaches `source`.
    return int(std::partition_point(taps.begin(), taps.end(), [&](const auto& t) { return t.from < source; }) -
               taps.begin());
}

}  // namespace

PixelRect ScreenPlacement(int targetWidth, int targetHeight) {
    if (targetWidth <= 0 || targetHeight <= 0) return {};
    PixelRect r;
    // Cross products compare the proportions without rounding. A 1920 x 1080 target is the wider
    // one, so height 1080 gives width 1440 and a bar of 240 on either side.
    if (std::int64_t{targetWidth} * kScreenHeight >= std::int64_t{targetHeight} * kScreenWidth) {
        r.h = targetHeight;
        r.w = int(std::int64_t{targetHeight} * kScreenWidth / kScreenHeight);
    } else {
        r.w = targetWidth;
        r.h = int(std::int64_t{targetWidth} * kScreenHeight / kScreenWidth);
    }
    r.x = (targetWidth - r.w) / 2;
    r.y = (targetHeight - r.h) / 2;
    return r;
}

void WindowPointToScreen(int targetWidth, int targetHeight, int* x, int* y) {
    PixelRect placed = ScreenPlacement(targetWidth, targetHeight);
    if (placed.w <= 0 || placed.h <= 0) return;
    auto scale = [](int v, int from, int size, int screen) {
        std::int64_t d = std::int64_t{v - from} * screen;
        // Plain division would round towards zero and put a point just left of the picture on
        // column 0; with size 1440, d = -1024 gives -1 instead.
        return int(d >= 0 ? d / size : -((-d + size - 1) / size));  // rounded down
    };
    *x = scale(*x, placed.x, placed.w, kScreenWidth);
    *y = scale(*y, placed.y, placed.h, kScreenHeight);
}

void ScreenScaler::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    placed_ = ScreenPlacement(width_, height_);
    // Each target pixel samples the source at its centre: (j + 0.5) * source / target - 0.5, kept
    // in 1/256 steps so that equal sizes copy exactly.
    auto taps = [](int target, int source) {
        std::vector<Tap> out(std::size_t(std::max(target, 0)));
        for (int j = 0; j < target; ++j) {
            // Adding `target` rounds to the nearest step. Going from 1024 to 2048, j = 1 gives 192
            // - 128 = 64: source pixel 0 with a quarter of pixel 1.
            std::int64_t at = (std::int64_t{2 * j + 1} * source * 256 + target) / (2 * std::int64_t{target}) - 128;
            Tap t{0, 0};
            if (at > 0) {
                t.from = int(at >> 8);
                t.next = std::uint32_t(at & 255);
                // The last source pixel has no neighbour, so weight 0 keeps ScaleRows from reading
                // past the frame.
                if (t.from >= source - 1) t = {source - 1, 0};
            }
            out[std::size_t(j)] = t;
        }
        return out;
    };
    columns_ = taps(placed_.w, kScreenWidth);
    rows_ = taps(placed_.h, kScreenHeight);
    whole_ = true;
}

const std::vector<PixelRect>& ScreenScaler::Update(const std::uint32_t* frame, std::uint32_t* target, int pitch) {
    changed_.clear();
    if (width_ == 0 || height_ == 0) return changed_;
    const std::size_t size = std::size_t(kScreenWidth) * kScreenHeight;
    if (whole_ || shown_.size() != size) {
        for (int y = 0; y < height_; ++y) std::fill_n(target + std::size_t(y) * pitch, width_, 0u);
        ScaleRows(0, placed_.w, 0, placed_.h, frame, target, pitch);
        changed_.push_back({0, 0, width_, height_});
        // The frame may be Shown() itself, and a vector must not be assigned from its own
        // elements.
        if (shown_.data() != frame) shown_.assign(frame, frame + size);
        whole_ = false;
        return changed_;
    }
    // Compare in tiles; the changed tiles of a band of rows, side by side, make one source run.
    for (int y0 = 0; y0 < kScreenHeight; y0 += kTileHeight) {
        int y1 = std::min(y0 + kTileHeight, kScreenHeight);
        int runFrom = -1;
        // The extra step at x0 = kScreenWidth compares nothing and so closes a run that reaches
        // the right edge.
        for (int x0 = 0; x0 <= kScreenWidth; x0 += kTileWidth) {
            bool differs = false;
            if (x0 < kScreenWidth) {
                int w = std::min(kTileWidth, kScreenWidth - x0);
                for (int y = y0; y < y1 && !differs; ++y) {
                    std::size_t at = std::size_t(y) * kScreenWidth + std::size_t(x0);
                    differs = std::memcmp(frame + at, shown_.data() + at, std::size_t(w) * 4) != 0;
                }
            }
            if (differs && runFrom < 0) runFrom = x0;
            if (differs || runFrom < 0) continue;
            // A target pixel depends on source pixels `from` and `from + 1`.
            int dx0 = FirstReaching(columns_, runFrom - 1), dx1 = FirstReaching(columns_, x0);
            // Starting one source row early takes in target rows that blend y0 as their second
            // tap: for y0 = 32 and y1 = 64, those with `from` 31 to 63.
            int dy0 = FirstReaching(rows_, y0 - 1), dy1 = FirstReaching(rows_, y1);
            if (dx0 < dx1 && dy0 < dy1) {
                ScaleRows(dx0, dx1, dy0, dy1, frame, target, pitch);
                PixelRect r{placed_.x + dx0, placed_.y + dy0, dx1 - dx0, dy1 - dy0};
                // A run under the same run of the band above extends its rectangle: one send for both.
                PixelRect* above = changed_.empty() ? nullptr : &changed_.back();
                if (above && above->x == r.x && above->w == r.w && r.y <= above->y + above->h && r.y >= above->y)
                    above->h = std::max(above->h, r.y + r.h - above->y);
                else changed_.push_back(r);
            }
            runFrom = -1;
        }
    }
    // Where the differences reach no target pixel, the old copy stays and they are found again
    // next time.
    if (!changed_.empty()) std::memcpy(shown_.data(), frame, size * 4);
    return changed_;
}

void ScreenScaler::ScaleRows(int dx0, int dx1, int dy0, int dy1, const std::uint32_t* frame, std::uint32_t* target,
                             int pitch) {
    if (dx0 >= dx1 || dy0 >= dy1) return;
    if (placed_.w == kScreenWidth && placed_.h == kScreenHeight) {  // one to one: a copy
        for (int y = dy0; y < dy1; ++y)
            std::memcpy(target + std::size_t(placed_.y + y) * pitch + placed_.x + dx0,
                        frame + std::size_t(y) * kScreenWidth + dx0, std::size_t(dx1 - dx0) * 4);
        return;
    }
    int sx0 = columns_[std::size_t(dx0)].from;
    // Two past the last `from` is an exclusive end that still includes its second tap.
    int sx1 = std::min(columns_[std::size_t(dx1 - 1)].from + 2, kScreenWidth);
    blended_.resize(kScreenWidth);
    for (int dy = dy0; dy < dy1; ++dy) {
        const Tap& row = rows_[std::size_t(dy)];
        const std::uint32_t* a = frame + std::size_t(row.from) * kScreenWidth;
        const std::uint32_t* line = a;
        if (row.next != 0) {
            const std::uint32_t* b = a + kScreenWidth;
            for (int x = sx0; x < sx1; ++x) blended_[std::size_t(x)] = Blend(a[x], b[x], row.next);
            line = blended_.data();
        }
        std::uint32_t* out = target + std::size_t(placed_.y + dy) * pitch + placed_.x;
        for (int dx = dx0; dx < dx1; ++dx) {
            const Tap& col = columns_[std::size_t(dx)];
            out[dx] = col.next ? Blend(line[col.from], line[col.from + 1], col.next) : line[col.from];
        }
    }
}

}  // namespace platform::sdl
