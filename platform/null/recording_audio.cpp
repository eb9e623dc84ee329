/*
 * Turns plays and stops into time-stamped records in one list. A single mutex guards the list, and
 * Records returns a copy, so one thread can read while another adds.
 */
#include "platform/null/recording_audio.h"

#include <utility>

namespace platform {

RecordingAudio::RecordingAudio(std::function<std::uint64_t()> clock) : clock_(std::move(clock)) {}

void RecordingAudio::PlayWave(const std::uint8_t* data, std::size_t size, bool loop) {
    // Only the pointer is kept, not the bytes: a test that looks at the data needs the wave to be
    // still alive.
    Add(SoundRecord{clock_(), data, size, loop, false});
}

void RecordingAudio::StopWave() { Add(SoundRecord{clock_(), nullptr, 0, false, true}); }

std::vector<SoundRecord> RecordingAudio::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void RecordingAudio::ClearRecords() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

void RecordingAudio::Add(const SoundRecord& record) {
    std::lock_guard lock(mutex_);
    records_.push_back(record);
}

}  // namespace platform
