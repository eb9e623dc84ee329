// Every frame a fill or a clear draws reaches the screen, one frame per step of the 1/64 s clock,
// each shown within the step it was drawn in.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/app_globals.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

constexpr std::uint64_t kTickUs = 15625;

std::uint64_t Mix(std::uint64_t hash, std::uint32_t value) { return (hash ^ value) * 0x100000001b3ull; }

// The page as the screen shows it, from the page buffer.
std::uint64_t HashOfPageBuffer() {
    LoadPages& pages = LoadPages::Instance();
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int y = 0; y < pages.Height(); ++y)
        for (int x = 0; x < pages.Width(); ++x) {
            const PageColour& c = PageColourTable[pages.Pixel(x, y)];
            hash = Mix(hash, std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue);
        }
    return hash;
}

std::uint64_t HashOfPageArea(const std::uint32_t* screen) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int y = 90; y < 90 + LoadPages::kPageHeight; ++y)
        for (int x = 90; x < 90 + LoadPages::kPageWidth; ++x) hash = Mix(hash, screen[y * 1024 + x] & 0xFFFFFF);
    return hash;
}

struct Recording {
    platform::headless::HeadlessHost* host = nullptr;
    bool on = false;
    std::vector<std::uint64_t> drawn;  // the page of each frame, as drawn
    std::vector<std::uint64_t> shown;  // the page area of each present
    std::vector<std::uint64_t> shownAtTick;
};

void OnFrame(void* context, int, int) {
    // Called just before the frame is drawn: the buffer now holds what it draws.
    auto* r = static_cast<Recording*>(context);
    r->drawn.push_back(HashOfPageBuffer());
}

std::vector<std::uint64_t> WithoutRepeats(const std::vector<std::uint64_t>& v) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t x : v)
        if (out.empty() || out.back() != x) out.push_back(x);
    return out;
}

enum class Flood { Fill, Clear };

void PrintTo(Flood flood, std::ostream* os) { *os << (flood == Flood::Fill ? "Fill" : "Clear"); }

class FloodFrames : public ProgramTest, public ::testing::WithParamInterface<Flood> {};

TEST_P(FloodFrames, EveryFrameIsShownWithinItsOwnTick) {
    Start();
    EnterColouringScreen();
    LoadPages& pages = LoadPages::Instance();
    if (GetParam() == Flood::Clear) {
        ClickPage(FillablePoint());
    } else {
        // One open area over the whole page: a fill of about 200 frames.
        for (int y = 0; y < pages.Height(); ++y)
            for (int x = 0; x < pages.Width(); ++x) pages.Pixel(x, y) = kUnfilledIndex;
    }
    Recording rec;
    rec.host = &program->Host();
    FloodOptions options;
    options.frameObserver = OnFrame;
    options.observerContext = &rec;
    pages.SetFloodOptions(options);
    program->Host().SetPresentObserver([&rec](const std::uint32_t* pixels) {
        if (!rec.on) return;
        rec.shown.push_back(HashOfPageArea(pixels));
        rec.shownAtTick.push_back(rec.host->Now() / kTickUs);
    });
    const std::uint64_t before = HashOfPageBuffer();
    rec.on = true;
    if (GetParam() == Flood::Fill) ClickPage(POINT{5, 5});
    else Command(IDM_CLEAR);
    rec.on = false;
    rec.drawn.push_back(HashOfPageBuffer());  // the closing redraw

    ASSERT_GE(rec.drawn.size(), 20u) << "too short a flood to show its frames";
    std::vector<std::uint64_t> shown;
    std::vector<std::uint64_t> ticks;
    for (std::size_t i = 0; i < rec.shown.size(); ++i) {
        if (rec.shown[i] == before && shown.empty()) continue;  // the page before the flood
        if (!shown.empty() && shown.back() == rec.shown[i]) continue;
        shown.push_back(rec.shown[i]);
        ticks.push_back(rec.shownAtTick[i]);
    }
    const std::vector<std::uint64_t> drawn = WithoutRepeats(rec.drawn);
    ASSERT_EQ(shown.size(), drawn.size()) << "frames drawn but never shown";
    EXPECT_EQ(shown, drawn);
    // One frame per tick, as the flood paces them; the last redraw may share the last frame's tick.
    for (std::size_t i = 1; i + 1 < ticks.size(); ++i) EXPECT_EQ(ticks[i], ticks[i - 1] + 1) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(, FloodFrames, ::testing::Values(Flood::Fill, Flood::Clear),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
}  // namespace app_test
