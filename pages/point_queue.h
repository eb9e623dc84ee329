// First-in first-out queue of page points for the floods. A ring buffer that doubles when full, so
// points cost no allocation of their own; the first slots live in the queue itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct PagePoint {
    std::int32_t x;
    std::int32_t y;
};

class PointQueue {
public:
    PointQueue(std::int32_t x, std::int32_t y) { Append(x, y); }
    PointQueue(const PointQueue&) = delete;
    PointQueue& operator=(const PointQueue&) = delete;

    bool Empty() const { return head_ == tail_; }
    std::size_t Size() const { return tail_ - head_; }

    void Append(std::int32_t x, std::int32_t y) {
        if (tail_ - head_ == capacity_) Grow();
        slots_[tail_++ & (capacity_ - 1)] = PagePoint{x, y};
    }
    // The queue must not be empty.
    PagePoint Front() const { return slots_[head_ & (capacity_ - 1)]; }
    void RemoveFront() { ++head_; }
    void EmptyAll() { head_ = tail_ = 0; }

private:
    static constexpr std::size_t kInlineSlots = 512;

    void Grow() {
        const std::size_t count = tail_ - head_;
        auto bigger = std::make_unique<PagePoint[]>(capacity_ * 2);
        for (std::size_t i = 0; i < count; ++i) bigger[i] = slots_[(head_ + i) & (capacity_ - 1)];
        heap_ = std::move(bigger);
        slots_ = heap_.get();
        capacity_ *= 2;
        head_ = 0;
        tail_ = count;
    }

    PagePoint inline_[kInlineSlots];
    std::unique_ptr<PagePoint[]> heap_;
    PagePoint* slots_ = inline_;
    std::size_t capacity_ = kInlineSlots;  // a power of two
    std::size_t head_ = 0;                 // counts of points taken and put in; the slot is the count masked
    std::size_t tail_ = 0;
};
