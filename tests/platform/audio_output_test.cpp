// The host's announcement of its audio output reaches the listener whichever comes first.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/host.h"

namespace {

// Exercises the link between whoever opens an audio output and whoever listens for it. An
// announcement is remembered, so a later listener hears of an open output at once, and further
// announcements, null for closing, go to it directly.
class SilentOutput : public platform::AudioOut {
public:
    void PlayWave(const std::uint8_t*, std::size_t, bool) override {}
    void StopWave() override {}
};

TEST(AudioOutputAnnouncementTest, ListenerHearsAnOutputAlreadyOpenThenItsClosing) {
    SilentOutput output;
    std::vector<platform::AudioOut*> heard;
    platform::core::AnnounceAudioOutput(&output);
    platform::core::ListenForAudioOutput([&](platform::AudioOut* o) { heard.push_back(o); });
    platform::core::AnnounceAudioOutput(nullptr);
    platform::core::AnnounceAudioOutput(&output);
    // The first entry comes from registering the listener, the other two from the announcements
    // after it.
    EXPECT_EQ(heard, (std::vector<platform::AudioOut*>{&output, nullptr, &output}));
    // Both the listener and the announced output refer to locals of this test, so they are
    // withdrawn before it returns.
    platform::core::ListenForAudioOutput(nullptr);
    platform::core::AnnounceAudioOutput(nullptr);
}

TEST(AudioOutputAnnouncementTest, NoOutputYetMeansNoCallUntilOneOpens) {
    // Sets a known start, with no output open.
    platform::core::AnnounceAudioOutput(nullptr);
    int calls = 0;
    platform::core::ListenForAudioOutput([&](platform::AudioOut*) { ++calls; });
    EXPECT_EQ(calls, 0);
    SilentOutput output;
    platform::core::AnnounceAudioOutput(&output);
    EXPECT_EQ(calls, 1);
    platform::core::ListenForAudioOutput(nullptr);
    platform::core::AnnounceAudioOutput(nullptr);
}

}  // namespace
