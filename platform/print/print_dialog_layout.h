// Where the print dialog's and the print notice's parts lie on their 1024 x 768 windows, and their
// fonts' heights (all bold).
#pragma once
#include "platform/types.h"

namespace platform::print::layout {

constexpr RECT kPanel{132, 36, 892, 732};
constexpr int kTitleY = 62;
constexpr int kListCaptionY = 136;
constexpr int kListLeft = 180;
constexpr int kListRight = 844;
constexpr int kListTop = 172;
constexpr int kRowHeight = 62;
constexpr int kRowGap = 6;
constexpr int kVisibleRows = 4;
// Under the list's last row, for the word that says more destinations follow.
constexpr int kMoreBelowY = 444;
constexpr int kPaperCaptionY = 474;
constexpr RECT kLandscape{180, 508, 500, 578};
constexpr RECT kPortrait{524, 508, 844, 578};
constexpr RECT kPrint{180, 604, 500, 694};
constexpr RECT kCancel{524, 604, 844, 694};
// The note's band under the buttons; a note of more lines takes height off the buttons' bottom,
// down to kShortestButton.
constexpr int kHintY = 702;
constexpr int kHintHeight = 20;
constexpr int kShortestButton = kRowHeight;

// The notice: its reason's lines from kReasonTop down, and its OK button.
constexpr RECT kOk{352, 604, 672, 694};
constexpr int kReasonTop = 200;
constexpr int kReasonLineHeight = 40;

// The dialog's title and buttons, list rows and toggles, captions, and both screens' hints.
constexpr int kTitleFont = -48, kBigFont = -32, kCaptionFont = -24, kHintFont = -16;
// The notice's title and OK, and its reason.
constexpr int kNoticeTitleFont = -40, kReasonFont = -26;

// The rectangle of visible row n (0 at the top of the list).
constexpr RECT Row(int n) {
    return RECT{kListLeft, kListTop + n * (kRowHeight + kRowGap), kListRight,
                kListTop + n * (kRowHeight + kRowGap) + kRowHeight};
}

}  // namespace platform::print::layout
