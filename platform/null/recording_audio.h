// The test host's sound-effect channel: plays nothing and records every call with its time, so a
// test can say which sound started when, whether it looped and when it was stopped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/host.h"

namespace platform {

struct SoundRecord {
    std::uint64_t micros = 0;  // the constructor's clock when the call came
    const std::uint8_t* data = nullptr;  // null for a stop
    std::size_t size = 0;
    bool loop = false;
    bool stop = false;
};

class RecordingAudio : public AudioOut {
public:
    explicit RecordingAudio(std::function<std::uint64_t()> clock);

    void PlayWave(const std::uint8_t* data, std::size_t size, bool loop) override;
    void StopWave() override;

    std::vector<SoundRecord> Records() const;
    void ClearRecords();

private:
    void Add(const SoundRecord& record);

    std::function<std::uint64_t()> clock_;
    mutable std::mutex mutex_;
    std::vector<SoundRecord> records_;
};

}  // namespace platform
