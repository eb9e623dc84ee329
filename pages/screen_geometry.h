// Where things lie on the screen: the program draws on one 1024 x 768 screen, the page area at
// (90, 90) of 844 x 588, framed by a 90-pixel band on every side that carries the buttons and the
// title strip. Page coordinates are screen coordinates minus the page origin. Plain constants: the
// resource generator cuts the frame art by them too.
#pragma once

namespace layout {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

constexpr int kPageLeft = 90;
constexpr int kPageTop = 90;
constexpr int kPageWidth = 844;
constexpr int kPageHeight = 588;
constexpr int kPageRight = kPageLeft + kPageWidth;   // 934, the right band's left edge
constexpr int kPageBottom = kPageTop + kPageHeight;  // 678, the bottom band's top edge

// The frame is as wide on every side as the page is from the screen's corner.
constexpr int kFrameWidth = kPageLeft;
static_assert(kPageTop == kFrameWidth && kScreenWidth - kPageRight == kFrameWidth &&
              kScreenHeight - kPageBottom == kFrameWidth);

}  // namespace layout
