/*
 * Checks how a renderer is chosen and then judged by its speed. RendererOrder ranks the candidates
 * from facts known before any drawing, and HasNativeFramebuffer and ShowsNothingUnasked answer
 * narrower questions about a video driver's name. PresentTimer works on measured frame times
 * instead: it skips the warm-up, gives one verdict, and must be restarted before it can judge
 * another renderer.
 */
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::sdl {
namespace {

using enum RendererKind;

// The facts are the video driver's name, two yes-or-no findings about the machine, and a forced
// choice that is empty when nobody asked for one.
struct OrderCase {
    const char* what;
    DisplayFacts facts;
    std::vector<RendererKind> order;
};

// Under x11 both findings must hold for Gpu to lead; on wayland it leads even without a GPU. A
// recognised forced value overrides this but only swaps the first two places, so the other
// renderers remain as fallbacks.
TEST(RendererOrder, FollowsTheCheapFactsAndAlwaysEndsWithSdlsDefault) {
    const OrderCase cases[] = {
        {"X server with DRI and a render node", {"x11", true, true, ""}, {Gpu, Software, SdlDefault}},
        {"Xvfb on a machine with a GPU", {"x11", true, false, ""}, {Software, Gpu, SdlDefault}},
        {"X server on a machine without a GPU", {"x11", false, true, ""}, {Software, Gpu, SdlDefault}},
        {"wayland without a GPU: software would draw through GL anyway", {"wayland", false, true, ""},
         {Gpu, Software, SdlDefault}},
        {"wayland with a GPU", {"wayland", true, true, ""}, {Gpu, Software, SdlDefault}},
        {"kmsdrm", {"kmsdrm", true, true, ""}, {Gpu, Software, SdlDefault}},
        {"software forced on a GPU desktop", {"x11", true, true, "software"}, {Software, Gpu, SdlDefault}},
        {"software forced on wayland", {"wayland", true, true, "software"}, {Software, Gpu, SdlDefault}},
        {"gpu forced under Xvfb", {"x11", false, false, "gpu"}, {Gpu, Software, SdlDefault}},
        {"an unknown forced value changes nothing", {"x11", false, true, "fast"}, {Software, Gpu, SdlDefault}},
    };
    for (const OrderCase& c : cases) EXPECT_EQ(RendererOrder(c.facts), c.order) << c.what;
}

TEST(RendererOrder, OnlyX11HasAFramebufferWithoutGl) {
    EXPECT_TRUE(HasNativeFramebuffer("x11"));
    for (const char* driver : {"wayland", "kmsdrm", "offscreen", ""}) EXPECT_FALSE(HasNativeFramebuffer(driver)) << driver;
}

// The request is a comma-separated list matched by whole names: "wayland,dummy" allows dummy,
// while "dummyx" does not. A driver that does show a picture is accepted even if another was
// requested.
TEST(ShowsNothingUnasked, RefusesSdlsInvisibleFallbackUnlessNamed) {
    struct Case {
        const char* driver;
        const char* requested;
        bool refused;
    };
    const Case cases[] = {
        {"offscreen", nullptr, true}, {"dummy", nullptr, true},          {"offscreen", "x11", true},
        {"offscreen", "offscreen", false}, {"dummy", "wayland,dummy", false}, {"dummy", "dummyx", true},
        {"x11", nullptr, false},      {"wayland", "x11", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowsNothingUnasked(c.driver, c.requested), c.refused)
            << c.driver << " asked " << (c.requested ? c.requested : "(nothing)");
}

TEST(PresentTimer, LeavesTheWarmUpOutAndGivesTheMedianOnce) {
    PresentTimer timer;
    // Two slow set-up frames, then eight timed ones with one outlier.
    const double frames[] = {40, 30, 1.0, 1.2, 0.9, 1.1, 50, 1.0, 1.3, 0.8};
    int verdicts = 0;
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        bool ready = timer.Add(frames[i]);
        EXPECT_EQ(ready, i == std::size(frames) - 1) << "frame " << i;
        verdicts += ready;
    }
    EXPECT_EQ(verdicts, 1);
    // Sorted, the eight timed frames are 0.8, 0.9, 1.0, 1.0, 1.1, 1.2, 1.3 and 50, and the upper
    // of the two middle values is taken. Counting the set-up frames would give 1.2, and a mean
    // would be above 7.
    EXPECT_NEAR(timer.MedianMs(), 1.1, 1e-9);
    EXPECT_FALSE(timer.Add(100)) << "no second verdict";
    EXPECT_NEAR(timer.MedianMs(), 1.1, 1e-9);
}

TEST(PresentTimer, StartsAgainForANewRenderer) {
    PresentTimer timer;
    for (int i = 0; i < 10; ++i) timer.Add(5.0);
    EXPECT_NEAR(timer.MedianMs(), 5.0, 1e-9);
    timer.Restart();
    bool ready = false;
    // Each pass overwrites ready, so only the tenth call counts. Had Restart kept the warm-up as
    // done, the verdict would have come on the eighth frame and the tenth would return false.
    for (int i = 0; i < 10; ++i) ready = timer.Add(0.5);
    EXPECT_TRUE(ready);
    EXPECT_NEAR(timer.MedianMs(), 0.5, 1e-9);
}

}  // namespace
}  // namespace platform::sdl
