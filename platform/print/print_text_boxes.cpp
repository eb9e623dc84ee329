#include "platform/print/print_text_boxes.h"

#include "platform/print/print_dialog_layout.h"
#include "platform/print/print_drawing.h"

namespace platform::print {
namespace {

using namespace layout;

// The screens' bold face, which the renderer draws with DejaVu Sans Bold.
constexpr int kBold = 700;
constexpr const char* kBoldFace = "arial bold";

// The panel's cream inside (12 px in from its edge), less a margin as wide again on either side.
constexpr int kPanelText = kPanel.right - kPanel.left - 4 * 12;
constexpr int kListWidth = kListRight - kListLeft;
// A button's face inside its 5 px edge, less 4 px on either side, so a label never touches it.
constexpr int kButtonText = kPrint.right - kPrint.left - 2 * (5 + 4);
constexpr int kToggleText = kLandscape.right - kLandscape.left - 2 * (5 + 4);
constexpr int kOkText = kOk.right - kOk.left - 2 * (5 + 4);
// A destination's row: the label starts 24 px in and keeps 24 px from the right.
constexpr int kRowText = kListWidth - 48;
// The reason's lines run from kReasonTop to 20 px above the OK button.
constexpr int kReasonLines = (kOk.top - 20 - kReasonTop) / kReasonLineHeight;

constexpr const char* kDialog = "platform/print/print_dialog.cpp";
constexpr const char* kNotice = "platform/print/print_notice.cpp";

constexpr TextBox kBoxes[] = {
    {"Print the picture", kDialog, "the print dialog's title", kTitleFont, kBold, kBoldFace, kPanelText, 1},
    // The caption above the list shares its line with the word that says more destinations lie above.
    {"Where to:", kDialog, "the print dialog's list caption", kCaptionFont, kBold, kBoldFace, kListWidth, 1,
     "more above (Up key)", kHintFont},
    {"more below (Down key)", kDialog, "the print dialog's word under the list", kHintFont, kBold, kBoldFace,
     kListWidth, 1},
    {"Paper:", kDialog, "the print dialog's paper caption", kCaptionFont, kBold, kBoldFace, kListWidth, 1},
    {"Landscape", kDialog, "the print dialog's Landscape button", kBigFont, kBold, kBoldFace, kToggleText, 1},
    {"Portrait", kDialog, "the print dialog's Portrait button", kBigFont, kBold, kBoldFace, kToggleText, 1},
    {"Print", kDialog, "the print dialog's Print button", kTitleFont, kBold, kBoldFace, kButtonText, 1},
    {"Cancel", kDialog, "the print dialog's Cancel button", kTitleFont, kBold, kBoldFace, kButtonText, 1},
    {"PDF file", "platform/print/print_dlg.cpp", "the print dialog's list row", kBigFont, kBold, kBoldFace,
     kRowText, 1},
    {"The picture was not printed", kNotice, "the print notice's title", kNoticeTitleFont, kBold, kBoldFace,
     kPanelText, 1},
    {"OK", kNotice, "the print notice's OK button", kNoticeTitleFont, kBold, kBoldFace, kOkText, 1},
    {"Enter or OK goes back to the picture", kNotice, "the print notice's hint", kHintFont, kBold, kBoldFace,
     kPanelText, 1},
    {"There was not enough memory to print it. Closing other programs may help.", kNotice,
     "the print notice's reason", kReasonFont, kBold, kBoldFace, kListWidth, kReasonLines},
    {"The page of the PDF file could not be finished.", "platform/print/printer_dc.cpp",
     "the print notice's reason", kReasonFont, kBold, kBoldFace, kListWidth, kReasonLines},
};

}  // namespace

std::span<const TextBox> PrintTextBoxes() { return kBoxes; }

std::vector<std::string> WrappedLines(const std::string& text, int fontHeight, int weight, const char* face,
                                      int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(fontHeight, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<std::string> lines = drawing::Wrapped(dc, font, text, width);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return lines;
}

}  // namespace platform::print
