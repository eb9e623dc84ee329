/*
 * Calls PlaySoundA and reads the outcome from FakeHost, whose audio output records address, size,
 * loop flag, stop flag and time for each call that reaches it. PlaySoundA gets only a pointer, so
 * the length of a sound has to come from its RIFF header. A wave that fails the checks must return
 * FALSE and silence the channel. Time is the host's own clock, set by hand or moved on by a play
 * that waits, so waits are measured exactly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "tests/music/fake_host.h"
#include "tests/music/wave_bytes.h"

namespace {

// No copy is made, so the vector has to stay alive and keep its size while the pointer, or a
// record holding it, is in use.
LPCSTR AsSound(const std::vector<std::uint8_t>& bytes) {
    return reinterpret_cast<LPCSTR>(bytes.data());
}

// Writes v lowest byte first, as RIFF stores its sizes: 40 becomes the hex bytes 28 00 00 00.
// Nothing is bounds-checked, so the caller must keep at + 3 inside the vector.
void Set32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

TEST(PlaySoundTest, PlaysFromMemoryWithTheSizeTheRiffHeaderGives) {
    FakeHost host;
    const std::vector<std::uint8_t> wave = MakeWave();
    // Whatever follows the file in memory is not part of the sound.
    std::vector<std::uint8_t> padded = wave;
    padded.resize(wave.size() + 100, 0xAB);

    EXPECT_TRUE(PlaySoundA(AsSound(padded), nullptr, SND_ASYNC | SND_MEMORY));
    const auto records = host.audio.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].data, padded.data());
    // The RIFF size field counts what follows its own first 8 bytes, so field plus 8 is the file's
    // length and the 100 bytes of 0xAB stay out.
    EXPECT_EQ(records[0].size, wave.size());
    EXPECT_FALSE(records[0].loop);
    EXPECT_FALSE(records[0].stop);
}

TEST(PlaySoundTest, AcceptsOtherChunksAndPaddingBeforeTheFormat) {
    FakeHost host;
    WaveLayout layout;
    // RIFF pads a chunk of odd length with one byte that the chunk's size does not count, so the
    // walk to "fmt " has to round up to an even offset.
    layout.extraChunkBeforeFmt = "odd";
    const std::vector<std::uint8_t> wave = MakeWave(layout);
    EXPECT_TRUE(PlaySoundA(AsSound(wave), nullptr, SND_ASYNC | SND_MEMORY));
    const auto records = host.audio.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].size, wave.size());
}

// The one channel: each call leaves one record, and a play after a play is the replacement.
TEST(PlaySoundTest, CallsReachTheChannelInOrderWithLoopAndStop) {
    FakeHost host;
    const std::vector<std::uint8_t> first = MakeWave();
    WaveLayout eightBit;
    eightBit.bits = 8;
    const std::vector<std::uint8_t> second = MakeWave(eightBit);

    // A different time before each call ties each record to its call: 10 ms is expected as 10,000
    // microseconds.
    host.SetMillis(10);
    PlaySoundA(AsSound(first), nullptr, SND_ASYNC | SND_MEMORY);
    host.SetMillis(20);
    PlaySoundA(AsSound(second), nullptr, SND_ASYNC | SND_MEMORY | SND_LOOP);
    host.SetMillis(30);
    PlaySoundA(AsSound(first), nullptr, SND_ASYNC | SND_MEMORY);
    host.SetMillis(40);
    // A null sound stops the channel with flags of 0 and, in the next call, with the flags of an
    // ordinary play.
    PlaySoundA(nullptr, nullptr, 0);
    host.SetMillis(50);
    PlaySoundA(nullptr, nullptr, SND_ASYNC | SND_MEMORY);

    const auto records = host.audio.Records();
    // The arrays below have five entries, so another count must end the test before the loop
    // indexes them.
    ASSERT_EQ(records.size(), 5u);
    const std::uint8_t* expectedData[] = {first.data(), second.data(), first.data(), nullptr, nullptr};
    const bool expectedLoop[] = {false, true, false, false, false};
    const bool expectedStop[] = {false, false, false, true, true};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].micros, (i + 1) * 10'000) << i;
        EXPECT_EQ(records[i].data, expectedData[i]) << i;
        EXPECT_EQ(records[i].loop, expectedLoop[i]) << i;
        EXPECT_EQ(records[i].stop, expectedStop[i]) << i;
    }
}

struct BadWaveCase {
    const char* name;
    // A function rather than finished bytes, so the wave is built when its test runs and not
    // during static initialization.
    std::function<std::vector<std::uint8_t>()> make;
};

void PrintTo(const BadWaveCase& c, std::ostream* os) { *os << c.name; }

// Patches a finished wave in place, so the fields around the patch keep the values they had for
// the good file.
std::vector<std::uint8_t> Damaged(std::function<void(std::vector<std::uint8_t>&)> damage) {
    std::vector<std::uint8_t> wave = MakeWave();
    damage(wave);
    return wave;
}

// Changes the layout before the bytes are built, for faults that no patch at a fixed offset gives
// simply, such as a missing chunk or chunks in another order.
std::vector<std::uint8_t> WithLayout(std::function<void(WaveLayout&)> change) {
    WaveLayout layout;
    change(layout);
    return MakeWave(layout);
}

// Offsets in MakeWave's plain layout: RIFF header 0..11, "fmt " chunk 12..35, "data" chunk from 36.
class PlaySoundBadWaveTest : public testing::TestWithParam<BadWaveCase> {};

TEST_P(PlaySoundBadWaveTest, PlaysNothingAndStopsWhatPlays) {
    FakeHost host;
    const std::vector<std::uint8_t> good = MakeWave();
    // A loop is started first, so the bad sound has something to stop and its record is the second
    // one.
    PlaySoundA(AsSound(good), nullptr, SND_ASYNC | SND_MEMORY | SND_LOOP);

    std::vector<std::uint8_t> bad = GetParam().make();
    // Room behind the file, so a parser that trusts a damaged size still stays inside the buffer.
    bad.resize(bad.size() + 64, 0);
    EXPECT_FALSE(PlaySoundA(AsSound(bad), nullptr, SND_ASYNC | SND_MEMORY));

    const auto records = host.audio.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[1].stop);
}

// Offsets 4, 16 and 40 hold the RIFF, "fmt " and "data" sizes. A RIFF size of 40 ends the file at
// byte 48, only 4 bytes into the data that starts at 44. A data size of 0xFFFFFFFF added to 44
// wraps to 43 in 32 bits, so a bounds check in that width would accept it.
INSTANTIATE_TEST_SUITE_P(
    Damage, PlaySoundBadWaveTest,
    testing::Values(
        BadWaveCase{"not_riff", [] { return Damaged([](auto& w) { std::memcpy(w.data(), "RIFX", 4); }); }},
        BadWaveCase{"not_wave", [] { return Damaged([](auto& w) { std::memcpy(w.data() + 8, "AVI ", 4); }); }},
        BadWaveCase{"all_zero", [] { return std::vector<std::uint8_t>(64, 0); }},
        BadWaveCase{"riff_size_huge", [] { return Damaged([](auto& w) { Set32(w, 4, 0xFFFFFFF0u); }); }},
        BadWaveCase{"riff_size_too_small", [] { return Damaged([](auto& w) { Set32(w, 4, 4); }); }},
        BadWaveCase{"riff_cuts_into_data", [] { return Damaged([](auto& w) { Set32(w, 4, 40); }); }},
        BadWaveCase{"fmt_size_beyond_riff", [] { return Damaged([](auto& w) { Set32(w, 16, 0x7FFFFFFFu); }); }},
        BadWaveCase{"data_size_beyond_riff", [] { return Damaged([](auto& w) { Set32(w, 40, 0xFFFFFFFFu); }); }},
        BadWaveCase{"fmt_too_short", [] { return WithLayout([](auto& s) { s.fmtSize = 14; }); }},
        BadWaveCase{"not_pcm", [] { return WithLayout([](auto& s) { s.formatTag = 3; }); }},
        BadWaveCase{"no_channels", [] { return WithLayout([](auto& s) { s.channels = 0; }); }},
        BadWaveCase{"six_channels", [] { return WithLayout([](auto& s) { s.channels = 6; }); }},
        BadWaveCase{"zero_rate", [] { return WithLayout([](auto& s) { s.rate = 0; }); }},
        BadWaveCase{"bits_24", [] { return WithLayout([](auto& s) { s.bits = 24; }); }},
        BadWaveCase{"block_align_wrong", [] { return WithLayout([](auto& s) { s.blockAlignDelta = 1; }); }},
        BadWaveCase{"no_fmt", [] { return WithLayout([](auto& s) { s.withFmt = false; }); }},
        BadWaveCase{"data_before_fmt", [] { return WithLayout([](auto& s) { s.dataBeforeFmt = true; }); }},
        BadWaveCase{"no_data", [] { return WithLayout([](auto& s) { s.withData = false; }); }}),
    [](const testing::TestParamInfo<BadWaveCase>& info) { return std::string(info.param.name); });

TEST(PlaySoundTest, SoundNotFromMemoryIsNotFound) {
    FakeHost host;
    // Without SND_MEMORY the string is a name and not wave bytes. The call fails, yet it still
    // reaches the channel as a stop.
    EXPECT_FALSE(PlaySoundA("chime.wav", nullptr, SND_ASYNC));
    const auto records = host.audio.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].stop);
}

TEST(PlaySoundTest, WithoutAnAudioDeviceNothingPlays) {
    const std::vector<std::uint8_t> wave = MakeWave();
    {
        FakeHost silent(false);
        EXPECT_FALSE(PlaySoundA(AsSound(wave), nullptr, SND_ASYNC | SND_MEMORY));
        EXPECT_FALSE(PlaySoundA(nullptr, nullptr, 0));
        EXPECT_EQ(silent.NowMicros(), 0u);
    }
    platform::SetHost(nullptr);
    // These flags lack SND_ASYNC, so a play that got through would also wait; without a host it
    // has to return FALSE.
    EXPECT_FALSE(PlaySoundA(AsSound(wave), nullptr, SND_MEMORY));
}

struct WaitCase {
    DWORD flags;
    // The fake clock's reading after the call. The clock starts at 0, so this is the length of the
    // wait.
    std::uint64_t expectedMicros;
};

// The flags besides SND_MEMORY, which every case has.
std::string WaitCaseName(const WaitCase& c) {
    std::string name = (c.flags & SND_ASYNC) ? "Async" : "Sync";
    if (c.flags & SND_LOOP) name += "Loop";
    return name;
}

void PrintTo(const WaitCase& c, std::ostream* os) { *os << WaitCaseName(c); }

class PlaySoundWaitTest : public testing::TestWithParam<WaitCase> {};

// 4410 frames at 22050 Hz last 200 ms.
TEST_P(PlaySoundWaitTest, OnlyAPlainPlayWaitsForTheSoundToEnd) {
    FakeHost host;
    WaveLayout layout;
    layout.frames = 4410;
    const std::vector<std::uint8_t> wave = MakeWave(layout);
    PlaySoundA(AsSound(wave), nullptr, GetParam().flags);
    EXPECT_EQ(host.NowMicros(), GetParam().expectedMicros);
}

// SND_LOOP rules out the wait even without SND_ASYNC, since a loop has no end to wait for.
INSTANTIATE_TEST_SUITE_P(Flags, PlaySoundWaitTest,
                         testing::Values(WaitCase{SND_MEMORY, 200'000},
                                         WaitCase{SND_ASYNC | SND_MEMORY, 0},
                                         WaitCase{SND_ASYNC | SND_MEMORY | SND_LOOP, 0},
                                         WaitCase{SND_MEMORY | SND_LOOP, 0}),
                         [](const auto& info) { return WaitCaseName(info.param); });

}  // namespace
