#include "tools/fitcheck/text_boxes.h"

namespace fitcheck {
namespace {

// Message boxes (platform/window/message_box.cpp): buttons of 100 px with a 2 px edge, the label
// 4 px from it, in 16 px DejaVu Sans.
constexpr int kMessageButtonText = 100 - 2 * (2 + 4);
constexpr const char* kMessageBox = "platform/window/message_box.cpp";

constexpr TextBox kMessageBoxButtons[] = {
    {"OK", kMessageBox, "a message box's OK button", -16, 400, "DejaVu Sans", kMessageButtonText, 1},
    {"Cancel", kMessageBox, "a message box's Cancel button", -16, 400, "DejaVu Sans", kMessageButtonText, 1},
};

}  // namespace

std::vector<TextBox> RunTimeTextBoxes() {
    const auto print = platform::print::PrintTextBoxes();
    std::vector<TextBox> boxes(print.begin(), print.end());
    boxes.insert(boxes.end(), std::begin(kMessageBoxButtons), std::end(kMessageBoxButtons));
    return boxes;
}

}  // namespace fitcheck
