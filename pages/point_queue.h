// First-in first-out queue of page points for the floods. The points lie in one buffer, taken from
// its front and put in at its back; when the back reaches the buffer's end the points move to its
// start, and the buffer doubles when they fill over half of it. Points cost no allocation of their
// own, and a flood's frontier stays in a few cache-warm kilobytes.
//
// Each point is one 64-bit word of two 32-bit halves. Append and Front carry a point as (x, y); a
// flood may instead pack its points the way it steps through the pixel buffer, so that a neighbour
// is one addition to the word away.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

struct PagePoint {
    std::int32_t x;
    std::int32_t y;
};

class PointQueue {
public:
    using Word = std::uint64_t;

    // `low` in the low half, `high` in the high half.
    static constexpr Word Pack(std::int32_t low, std::int32_t high) {
        return static_cast<Word>(static_cast<std::uint32_t>(high)) << 32 | static_cast<std::uint32_t>(low);
    }
    static constexpr std::int32_t Low(Word word) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(word)); }
    static constexpr std::int32_t High(Word word) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(word >> 32));
    }

    PointQueue(std::int32_t x, std::int32_t y) : PointQueue(Pack(x, y)) {}
    explicit PointQueue(Word first) { AppendWord(first); }
    PointQueue(const PointQueue&) = delete;
    PointQueue& operator=(const PointQueue&) = delete;

    bool Empty() const { return head_ == tail_; }
    std::size_t Size() const { return static_cast<std::size_t>(tail_ - head_); }

    void Append(std::int32_t x, std::int32_t y) { AppendWord(Pack(x, y)); }
    // The queue must not be empty.
    PagePoint Front() const {
        const Word word = FrontWord();
        return PagePoint{Low(word), High(word)};
    }

    void AppendWord(Word word) {
        if (!HasRoom(1)) MakeRoom(1);
        *tail_++ = word;
    }
    // The queue must not be empty.
    Word FrontWord() const { return *head_; }

    void RemoveFront() { ++head_; }
    void EmptyAll() { head_ = tail_ = slots_.get(); }

    bool HasRoom(std::size_t count) const { return static_cast<std::size_t>(end_ - tail_) >= count; }
    // A flood's inner loop: takes the front point and calls `step(point, append)`, for as long as
    // points remain and there is room for `room` (at least 1) more, where `append(word)` puts a
    // point in without a check and `step` calls it at most `room` times. It runs in batches of steps that
    // can neither empty the queue nor outrun its room, so a step costs no test of either; the
    // queue's ends live in locals, which the compiler keeps in registers. `step` must not use the
    // queue itself.
    template <typename Step>
    void TakeWhileRoom(std::size_t room, Step&& step) {
        Word* head = head_;
        Word* tail = tail_;
        Word* const end = end_;
        const auto append = [&tail](Word word) { *tail++ = word; };
        for (;;) {
            const std::size_t queued = static_cast<std::size_t>(tail - head);
            const std::size_t stepsWithRoom = static_cast<std::size_t>(end - tail) / room;
            std::size_t batch = queued < stepsWithRoom ? queued : stepsWithRoom;
            if (batch == 0) break;
            do step(*head++, append);
            while (--batch != 0);
        }
        head_ = head;
        tail_ = tail;
    }

    // Moves the points to the buffer's start, or into a buffer twice as large when they fill over
    // half of it, so that `count` more points fit.
    void MakeRoom(std::size_t count) {
        const std::size_t size = Size();
        std::size_t capacity = static_cast<std::size_t>(end_ - slots_.get());
        if ((size + count) * 2 > capacity) {
            while ((size + count) * 2 > capacity) capacity = capacity == 0 ? kFirstSlots : capacity * 2;
            auto bigger = std::make_unique_for_overwrite<Word[]>(capacity);
            if (size != 0) std::memcpy(bigger.get(), head_, size * sizeof(Word));
            slots_ = std::move(bigger);
        } else if (size != 0) {
            std::memmove(slots_.get(), head_, size * sizeof(Word));
        }
        head_ = slots_.get();
        tail_ = head_ + size;
        end_ = head_ + capacity;
    }

private:
    static constexpr std::size_t kFirstSlots = 1024;

    std::unique_ptr<Word[]> slots_;
    Word* head_ = nullptr;
    Word* tail_ = nullptr;
    Word* end_ = nullptr;
};
