/*
 * Plays scripted finger events into a FingerTap and checks the mouse-like actions it hands back. A
 * table row lists steps and the actions wanted; Feed runs the steps, and Show turns both lists
 * into text, so a mismatch prints readably. Each step carries its own time, so holds and quick
 * lifts are tested without waiting. The reset and deadline tests drive a FingerTap directly
 * because they look at it between calls.
 */
#include "platform/sdl/finger_tap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::sdl {
namespace {

using K = TouchAction::Kind;

// A Tick uses just the time, so the rows write zeros for its finger and place.
struct Step {
    enum class Op { Down, Move, Up, Tick } op;
    int finger;
    int x;
    int y;
    std::uint64_t at;
};
using Op = Step::Op;

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<TouchAction> want;
};

// A new FingerTap for each call keeps fingers of one row out of the next. Actions pile up in one
// list, so their order is checked but not which step gave them.
std::vector<TouchAction> Feed(const std::vector<Step>& steps) {
    FingerTap tap;
    std::vector<TouchAction> out;
    for (const Step& s : steps) {
        switch (s.op) {
        case Op::Down: tap.Down(s.finger, s.x, s.y, s.at, out); break;
        case Op::Move: tap.Move(s.finger, s.x, s.y, s.at, out); break;
        case Op::Up: tap.Up(s.finger, s.x, s.y, s.at, out); break;
        case Op::Tick: tap.Tick(s.at, out); break;
        }
    }
    return out;
}

// The kind's number picks the name, so the names must stand in the enum's order and a new kind
// needs one here. A press at (100, 100) becomes "press(100,100) ", and no actions give an empty
// string.
std::string Show(const std::vector<TouchAction>& actions) {
    static const char* names[] = {"move", "press", "release", "undo"};
    std::string s;
    for (const TouchAction& a : actions)
        s += std::string(names[int(a.kind)]) + "(" + std::to_string(a.x) + "," + std::to_string(a.y) + ") ";
    return s;
}

TEST(FingerTap, SequencesOfFingers) {
    // The times are plain numbers that rely on the hold's length: a second finger at 60 must fall
    // inside it and one at 150 after it. In the drag row the 5-pixel move gives nothing, then the
    // move to 140 brings the press at 100, where the finger landed, before the move itself.
    const std::vector<Case> cases = {
        {"one-finger tap is a click, pressed at the lift",
         {{Op::Down, 1, 100, 100, 0}, {Op::Up, 1, 101, 100, 50}},
         {{K::Move, 100, 100}, {K::Press, 100, 100}, {K::Move, 101, 100}, {K::Release, 101, 100}}},
        {"a held finger is pressed when the moment ends",
         {{Op::Down, 1, 100, 100, 0}, {Op::Tick, 0, 0, 0, 99}, {Op::Tick, 0, 0, 0, 100}, {Op::Up, 1, 100, 100, 400}},
         {{K::Move, 100, 100}, {K::Press, 100, 100}, {K::Move, 100, 100}, {K::Release, 100, 100}}},
        {"a drag lets the press through at once and follows the finger",
         {{Op::Down, 1, 100, 100, 0}, {Op::Move, 1, 105, 100, 10}, {Op::Move, 1, 140, 100, 20},
          {Op::Up, 1, 150, 100, 30}},
         {{K::Move, 100, 100}, {K::Press, 100, 100}, {K::Move, 140, 100}, {K::Move, 150, 100},
          {K::Release, 150, 100}}},
        {"two fingers within the moment, both up quickly: undo, no press",
         {{Op::Down, 1, 100, 100, 0}, {Op::Down, 2, 300, 100, 60}, {Op::Up, 1, 100, 100, 200},
          {Op::Tick, 0, 0, 0, 250}, {Op::Up, 2, 300, 100, 300}},
         {{K::Undo, 300, 100}}},
        {"second finger after the moment: the first already draws, the second is ignored",
         {{Op::Down, 1, 100, 100, 0}, {Op::Down, 2, 300, 100, 150}, {Op::Up, 2, 300, 100, 200},
          {Op::Up, 1, 100, 100, 250}},
         {{K::Move, 100, 100}, {K::Press, 100, 100}, {K::Move, 100, 100}, {K::Release, 100, 100}}},
        {"two fingers held long: no undo",
         {{Op::Down, 1, 100, 100, 0}, {Op::Down, 2, 300, 100, 50}, {Op::Up, 1, 100, 100, 600},
          {Op::Up, 2, 300, 100, 700}},
         {}},
        {"two fingers that drag: no undo",
         {{Op::Down, 1, 100, 100, 0}, {Op::Down, 2, 300, 100, 50}, {Op::Move, 2, 360, 100, 100},
          {Op::Up, 1, 100, 100, 150}, {Op::Up, 2, 360, 100, 200}},
         {}},
        {"a small wobble of both fingers is still a tap",
         {{Op::Down, 1, 100, 100, 0}, {Op::Down, 2, 300, 100, 50}, {Op::Move, 1, 110, 110, 80},
          {Op::Up, 1, 110, 110, 150}, {Op::Up, 2, 300, 100, 200}},
         {{K::Undo, 300, 100}}},
        {"a third finger spoils the tap",
         {{Op::Down, 1, 100, 100, 0}, {Op::Down, 2, 300, 100, 30}, {Op::Down, 3, 500, 100, 60},
          {Op::Up, 1, 100, 100, 150}, {Op::Up, 2, 300, 100, 160}, {Op::Up, 3, 500, 100, 170}},
         {}},
        {"after a tap a finger draws again",
         {{Op::Down, 1, 100, 100, 0}, {Op::Down, 2, 300, 100, 30}, {Op::Up, 1, 100, 100, 100},
          {Op::Up, 2, 300, 100, 110}, {Op::Down, 3, 50, 60, 200}, {Op::Tick, 0, 0, 0, 300},
          {Op::Up, 3, 50, 60, 350}},
         {{K::Undo, 300, 100}, {K::Move, 50, 60}, {K::Press, 50, 60}, {K::Move, 50, 60}, {K::Release, 50, 60}}},
        {"the lift of a finger never pressed does nothing",
         {{Op::Up, 4, 10, 10, 0}, {Op::Move, 4, 20, 20, 5}},
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Show(Feed(c.steps)), Show(c.want)) << c.name;
}

TEST(FingerTap, ResetLiftsAPressAndLetsTouchStartAgain) {
    struct ResetCase {
        const char* name;
        std::vector<Step> before;
        std::vector<TouchAction> fromReset;
    };
    const std::vector<ResetCase> cases = {
        {"a press let through is lifted", {{Op::Down, 1, 100, 100, 0}, {Op::Tick, 0, 0, 0, 200}},
         {{K::Release, 100, 100}}},
        {"a held press is dropped", {{Op::Down, 1, 100, 100, 0}}, {}},
        {"a tap whose lift never came is forgotten", {{Op::Down, 1, 100, 100, 0}, {Op::Down, 2, 300, 100, 20}}, {}},
    };
    for (const ResetCase& c : cases) {
        FingerTap tap;
        std::vector<TouchAction> out;
        for (const Step& s : c.before) {
            // Just Down and Tick are played here; a Move or Up put in a row would be skipped
            // silently.
            if (s.op == Op::Down) tap.Down(s.finger, s.x, s.y, s.at, out);
            if (s.op == Op::Tick) tap.Tick(s.at, out);
        }
        // Drops the move and press from the steps before, so the comparison sees Reset's own
        // actions alone.
        out.clear();
        tap.Reset(out);
        EXPECT_EQ(Show(out), Show(c.fromReset)) << c.name;
        out.clear();
        // Fingers 1 and 2 were never lifted, so finger 7 clicks normally only if Reset forgot
        // them.
        tap.Down(7, 50, 50, 1000, out);
        tap.Up(7, 50, 50, 1010, out);
        EXPECT_EQ(Show(out), Show({{K::Move, 50, 50}, {K::Press, 50, 50}, {K::Move, 50, 50}, {K::Release, 50, 50}}))
            << c.name << ": a new finger clicks";
    }
}

TEST(FingerTap, DeadlineIsTheEndOfTheHold) {
    FingerTap tap;
    std::vector<TouchAction> out;
    EXPECT_EQ(tap.Deadline(), 0u);
    tap.Down(1, 5, 5, 1000, out);
    // The deadline is a point in time, not a length; 0 means no press is waiting.
    EXPECT_EQ(tap.Deadline(), 1000 + FingerTap::kHoldMs);
    // This tick ends the hold only while kHoldMs is at most 100.
    tap.Tick(1100, out);
    EXPECT_EQ(tap.Deadline(), 0u);
}

}  // namespace
}  // namespace platform::sdl
