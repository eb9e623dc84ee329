// Timed MIDI events from the sequencer's thread to the audio thread. Producers take turns under a
// mutex of their own; the audio thread never takes a lock.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform::midi {

struct TimedEvent {
    std::int64_t timeUs = 0;
    std::uint32_t message = 0;  // packed short message; kResetEvent for a reset
};

constexpr std::uint32_t kResetEvent = 0xFFFFFFFFu;
// A reset in the music's schedule (the song's restart, sent from a timer tick): it comes at its own
// time after the messages before it, which keep theirs.
constexpr std::uint32_t kScheduledResetEvent = 0xFFFFFFFEu;

class EventRing {
public:
    // False (the event is dropped) when the audio thread has fallen a whole ring behind.
    bool Push(const TimedEvent& e) {
        std::lock_guard<std::mutex> hold(producers_);
        std::uint32_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= kSize) return false;
        slots_[head % kSize] = e;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Audio thread only.
    const TimedEvent* Peek() const {
        std::uint32_t tail = tail_.load(std::memory_order_relaxed);
        return tail == head_.load(std::memory_order_acquire) ? nullptr : &slots_[tail % kSize];
    }
    void Pop() { tail_.store(tail_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    bool Empty() const { return Peek() == nullptr; }

private:
    static constexpr std::uint32_t kSize = 8192;
    std::array<TimedEvent, kSize> slots_{};
    std::atomic<std::uint32_t> head_{0};
    std::atomic<std::uint32_t> tail_{0};
    std::mutex producers_;
};

}  // namespace platform::midi
