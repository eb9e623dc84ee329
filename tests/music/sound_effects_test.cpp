/*
 * Checks how numbered sound effects turn into plays and stops on the single audio channel. The
 * fixture puts a small resource table in place, loads the effects from it and then reads
 * FakeHost's records after each call. A sound is recognised by the address of its bytes, which
 * must be the table's own. A number without a sound has to stop the channel rather than leave the
 * earlier sound running.
 */
#include "music/sound_effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/resources/resource_store.h"
#include "tests/music/fake_host.h"
#include "tests/music/wave_bytes.h"

namespace {

// Sounds 1, 35 and 38 exist; 37, like every other number, is missing.
class SoundEffectsTest : public testing::Test {
protected:
    void SetUp() override {
        WaveLayout eightBit;
        eightBit.bits = 8;
        // Sounds 1 and 38 come from the same layout but have separate buffers, so their addresses
        // tell them apart. All the waves are in place before the table takes pointers into them.
        waves_ = {MakeWave(), MakeWave(eightBit), MakeWave()};
        const int numbers[] = {1, 35, 38};
        for (std::size_t i = 0; i < waves_.size(); ++i) {
            table_.push_back(EmbeddedResource{"WAVE", nullptr, numbers[i], waves_[i].data(), waves_[i].size()});
        }
        // A named sound and a bitmap with a sound's number must not be taken for numbered sounds.
        table_.push_back(EmbeddedResource{"WAVE", "CLEARWAVE", -1, waves_[0].data(), waves_[0].size()});
        table_.push_back(EmbeddedResource{"BITMAP", nullptr, 37, waves_[0].data(), waves_[0].size()});
        // Comes after the last push_back, which could move the array, and before LoadSoundEffects,
        // which looks the sounds up in this table.
        platform::core::SetResourceTable(table_.data(), table_.size());
        LoadSoundEffects(nullptr);
    }

    // Runs before the fixture's members are destroyed, so the global table does not outlast the
    // buffers its entries point to.
    void TearDown() override { platform::core::SetResourceTable(nullptr, 0); }

    const std::uint8_t* Data(int number) const {
        for (const EmbeddedResource& r : table_) {
            // The number alone is not enough: here 37 belongs to a bitmap.
            if (r.id == number && std::string(r.type) == "WAVE") {
                return r.data;
            }
        }
        return nullptr;
    }

    FakeHost host_;
    std::vector<std::vector<std::uint8_t>> waves_;
    std::vector<EmbeddedResource> table_;
};

struct EffectCall {
    const char* what;
    std::function<void()> call;
    int expectedSound;  // 0: the channel is stopped
    // Not looked at when expectedSound is 0.
    bool expectedLoop;
};

TEST_F(SoundEffectsTest, EachCallPlaysItsSoundOrStopsTheChannel) {
    // The calls share one channel and their order matters: 38 cuts off the looped 35, and the
    // missing 37 has to stop the loop started just before it. Each still leaves exactly one
    // record, so a replacement sends no separate stop.
    const std::vector<EffectCall> calls = {
        {"fill start", [] { PlaySoundEffect(1); }, 1, false},
        {"long fill", [] { PlaySoundEffectLooped(35); }, 35, true},
        {"click over the loop", [] { PlaySoundEffect(38); }, 38, false},
        {"click again", [] { PlaySoundEffect(38); }, 38, false},
        {"loop again", [] { PlaySoundEffectLooped(35); }, 35, true},
        {"missing sound", [] { PlaySoundEffect(37); }, 0, false},
        {"missing loop", [] { PlaySoundEffectLooped(37); }, 0, false},
        {"fill ends", [] { StopSoundEffects(); }, 0, false},
        {"number 0", [] { PlaySoundEffect(0); }, 0, false},
        {"number 39", [] { PlaySoundEffect(39); }, 0, false},
        {"negative number", [] { PlaySoundEffectLooped(-1); }, 0, false},
    };
    for (const EffectCall& c : calls) {
        host_.audio.ClearRecords();
        c.call();
        const auto records = host_.audio.Records();
        ASSERT_EQ(records.size(), 1u) << c.what;
        if (c.expectedSound == 0) {
            EXPECT_TRUE(records[0].stop) << c.what;
        } else {
            EXPECT_FALSE(records[0].stop) << c.what;
            EXPECT_EQ(records[0].data, Data(c.expectedSound)) << c.what;
            EXPECT_EQ(records[0].loop, c.expectedLoop) << c.what;
        }
    }
}

TEST_F(SoundEffectsTest, ReleaseKeepsTheSoundsPlayable) {
    ReleaseSoundEffects();
    PlaySoundEffect(38);
    const auto records = host_.audio.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].data, Data(38));
}

TEST_F(SoundEffectsTest, LoadingAgainWithoutTheResourcesEmptiesTheEntries) {
    platform::core::SetResourceTable(nullptr, 0);
    // SetUp has already filled the entries, so this second load must empty them; an entry left
    // over would still play sound 1 from its old address.
    LoadSoundEffects(nullptr);
    PlaySoundEffect(1);
    const auto records = host_.audio.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].stop);
}

}  // namespace
