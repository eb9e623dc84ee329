/*
 * Sorts touch events into three states: a press held back, a press let through, and a two-finger
 * tap. Down and Move call Tick first, so a hold that has run out becomes a press before the new
 * event is judged. Actions are appended to the caller's vector in the order they must be replayed.
 */
#include "platform/sdl/finger_tap.h"

#include <algorithm>

namespace platform::sdl {

bool FingerTap::Far(const Finger& f, int x, int y, int slop) {
    const long dx = x - f.x, dy = y - f.y;
    // Exactly slop pixels away still counts as near: with 24, dx 24 gives 576 against 576, dx 25
    // gives 625.
    return dx * dx + dy * dy > long(slop) * slop;
}

void FingerTap::ReleaseHeld(std::vector<TouchAction>& out) {
    if (!held_) return;
    held_ = false;
    out.push_back({TouchAction::Kind::Move, first_.x, first_.y});
    out.push_back({TouchAction::Kind::Press, first_.x, first_.y});
}

void FingerTap::Down(std::int64_t finger, int x, int y, std::uint64_t now, std::vector<TouchAction>& out) {
    Tick(now, out);
    if (tap_) {
        // A third finger: not the two-finger tap; its lift is still waited for.
        spoiled_ = true;
        tapping_.push_back({finger, x, y});
        return;
    }
    if (held_ && finger != first_.id) {
        // Dropped without ReleaseHeld, so no Press goes out and none needs a Release.
        held_ = false;
        pointer_ = false;
        tap_ = true;
        spoiled_ = false;
        tapAt_ = now;
        tapping_ = {first_, Finger{finger, x, y}};
        return;
    }
    if (pointer_) return;  // a second finger on a press already let through draws nothing
    pointer_ = true;
    held_ = true;
    first_ = {finger, x, y};
    heldAt_ = now;
}

void FingerTap::Move(std::int64_t finger, int x, int y, std::uint64_t now, std::vector<TouchAction>& out) {
    Tick(now, out);
    if (tap_) {
        for (const Finger& f : tapping_)
            if (f.id == finger && Far(f, x, y, kSlop)) spoiled_ = true;
        return;
    }
    if (!pointer_ || finger != first_.id) return;
    // Past 12 pixels the press lands where the finger first touched, and the Move below then
    // carries it here.
    if (held_ && Far(first_, x, y, kSlop / 2)) ReleaseHeld(out);
    if (held_) return;
    out.push_back({TouchAction::Kind::Move, x, y});
}

void FingerTap::Up(std::int64_t finger, int x, int y, std::uint64_t now, std::vector<TouchAction>& out) {
    if (tap_) {
        auto it = std::find_if(tapping_.begin(), tapping_.end(), [&](const Finger& f) { return f.id == finger; });
        if (it == tapping_.end()) return;
        tapping_.erase(it);
        if (!tapping_.empty()) return;
        tap_ = false;
        // With tapAt_ 1000, a last lift at 1500 still counts.
        if (!spoiled_ && now - tapAt_ <= kTapMs) out.push_back({TouchAction::Kind::Undo, x, y});
        return;
    }
    if (!pointer_ || finger != first_.id) return;
    // A lift during the hold yields Move, Press, Move, Release; later this call adds nothing.
    ReleaseHeld(out);
    pointer_ = false;
    out.push_back({TouchAction::Kind::Move, x, y});
    out.push_back({TouchAction::Kind::Release, x, y});
}

void FingerTap::Reset(std::vector<TouchAction>& out) {
    // A press still held was never reported, so it is dropped silently.
    if (pointer_ && !held_) out.push_back({TouchAction::Kind::Release, first_.x, first_.y});
    pointer_ = false;
    held_ = false;
    tap_ = false;
    tapping_.clear();
}

void FingerTap::Tick(std::uint64_t now, std::vector<TouchAction>& out) {
    // Held at 1000, it goes at 1100, the very time Deadline gives.
    if (held_ && now >= heldAt_ + kHoldMs) ReleaseHeld(out);
}

}  // namespace platform::sdl
