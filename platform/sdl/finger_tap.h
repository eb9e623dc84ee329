// Touch fingers turned into the mouse, and a two-finger tap into a take-back. A finger's press is
// held back for a moment, so that the first finger of a two-finger tap does not start a fill: a
// second finger within that moment makes the two a tap; a lift, a move or the end of the moment
// lets the press through. Pure logic: times in milliseconds, places in screen pixels.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::sdl {

struct TouchAction {
    enum class Kind { Move, Press, Release, Undo };
    Kind kind = Kind::Move;
    int x = 0;
    int y = 0;
    bool operator==(const TouchAction&) const = default;
};

class FingerTap {
public:
    static constexpr std::uint64_t kHoldMs = 100;  // how long a press waits for a second finger
    static constexpr std::uint64_t kTapMs = 500;   // from the second finger down to the last up
    static constexpr int kSlop = 24;               // how far a tapping finger may wander

    void Down(std::int64_t finger, int x, int y, std::uint64_t now, std::vector<TouchAction>& out);
    void Move(std::int64_t finger, int x, int y, std::uint64_t now, std::vector<TouchAction>& out);
    void Up(std::int64_t finger, int x, int y, std::uint64_t now, std::vector<TouchAction>& out);
    // Lets a held press through once its moment has passed.
    void Tick(std::uint64_t now, std::vector<TouchAction>& out);
    // Forgets every finger, lifting a press already let through: after a focus loss a finger's lift
    // may never come, and a finger waited for forever would leave touch dead.
    void Reset(std::vector<TouchAction>& out);
    // When Tick next has something to do; 0 for nothing pending.
    std::uint64_t Deadline() const { return held_ ? heldAt_ + kHoldMs : 0; }

private:
    struct Finger {
        std::int64_t id;
        int x;
        int y;
    };
    void ReleaseHeld(std::vector<TouchAction>& out);
    static bool Far(const Finger& f, int x, int y, int slop);

    bool pointer_ = false;  // a finger drives the mouse (held back or pressed)
    bool held_ = false;     // its press is still held back
    Finger first_{};
    std::uint64_t heldAt_ = 0;
    bool tap_ = false;  // a two-finger tap is under way
    bool spoiled_ = false;
    std::uint64_t tapAt_ = 0;
    std::vector<Finger> tapping_;
};

}  // namespace platform::sdl
