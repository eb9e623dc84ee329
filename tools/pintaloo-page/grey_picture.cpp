#include "tools/pintaloo-page/grey_picture.h"

#include <algorithm>

namespace {

// One output sample along an axis: the source samples it reads from first on, each weighed `middle`
// but the first and the last, and the sum of the weights. No list of weights: a picture may be a
// few pixels high and millions wide.
struct Taps {
    int first = 0;
    int count = 1;
    std::uint64_t firstWeight = 1;
    std::uint64_t middle = 0;
    std::uint64_t lastWeight = 0;
    std::uint64_t total = 1;
};

// How the `to` samples of an axis read the `from` samples.
std::vector<Taps> AxisTaps(int from, int to) {
    std::vector<Taps> taps(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        Taps& t = taps[static_cast<std::size_t>(i)];
        if (to <= from) {
            // Output sample i covers [i * from, (i + 1) * from) in units where a source sample is `to` wide.
            const std::int64_t begin = std::int64_t(i) * from;
            const std::int64_t end = begin + from;
            const std::int64_t last = (end - 1) / to;
            t.first = static_cast<int>(begin / to);
            t.count = static_cast<int>(last - t.first + 1);
            t.firstWeight = static_cast<std::uint64_t>(std::min(end, (t.first + 1) * std::int64_t(to)) - begin);
            t.middle = static_cast<std::uint64_t>(to);
            t.lastWeight = static_cast<std::uint64_t>(end - last * to);
            t.total = static_cast<std::uint64_t>(from);
        } else {
            // The centre of output sample i, (i + 0.5) * from / to - 0.5 source samples, in units of 1 / (2 * to).
            const std::int64_t unit = 2 * std::int64_t(to);
            const std::int64_t at = std::max<std::int64_t>(0, (2 * std::int64_t(i) + 1) * from - to);
            const std::int64_t left = at / unit;
            const std::int64_t fraction = at - left * unit;
            t.first = static_cast<int>(left);
            t.total = static_cast<std::uint64_t>(unit);
            if (left + 1 >= from || fraction == 0) {
                t.count = 1;
                t.firstWeight = static_cast<std::uint64_t>(unit);
            } else {
                t.count = 2;
                t.firstWeight = static_cast<std::uint64_t>(unit - fraction);
                t.lastWeight = static_cast<std::uint64_t>(fraction);
            }
        }
    }
    return taps;
}

std::uint8_t Apply(const Taps& t, const std::uint8_t* samples, std::size_t step) {
    const std::uint8_t* at = samples + static_cast<std::size_t>(t.first) * step;
    std::uint64_t sum = t.firstWeight * at[0];
    if (t.count > 1) {
        for (int k = 1; k + 1 < t.count; ++k) sum += t.middle * at[static_cast<std::size_t>(k) * step];
        sum += t.lastWeight * at[static_cast<std::size_t>(t.count - 1) * step];
    }
    return static_cast<std::uint8_t>((sum + t.total / 2) / t.total);
}

}  // namespace

void FitInBox(int width, int height, int boxWidth, int boxHeight, int& fitWidth, int& fitHeight) {
    // The box's width limits when boxWidth / width <= boxHeight / height.
    if (std::int64_t(boxWidth) * height <= std::int64_t(boxHeight) * width) {
        fitWidth = boxWidth;
        fitHeight = static_cast<int>(std::int64_t(height) * boxWidth / width);
    } else {
        fitHeight = boxHeight;
        fitWidth = static_cast<int>(std::int64_t(width) * boxHeight / height);
    }
    fitWidth = std::max(1, fitWidth);
    fitHeight = std::max(1, fitHeight);
}

GreyPicture ScaleGrey(const GreyPicture& picture, int width, int height) {
    // Across first, then down: the intermediate has the new width and the old height.
    const std::vector<Taps> across = AxisTaps(picture.width, width);
    GreyPicture wide{width, picture.height, std::vector<std::uint8_t>(std::size_t(width) * picture.height)};
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.levels.data() + std::size_t(y) * picture.width;
        for (int x = 0; x < width; ++x) wide.levels[std::size_t(y) * width + x] = Apply(across[std::size_t(x)], row, 1);
    }
    const std::vector<Taps> down = AxisTaps(picture.height, height);
    GreyPicture scaled{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            scaled.levels[std::size_t(y) * width + x] = Apply(down[std::size_t(y)], wide.levels.data() + x, std::size_t(width));
    return scaled;
}
