// Modal dialogs from in-memory templates: Enter gives IDOK, Escape IDCANCEL, the owner is disabled
// while the dialog runs, and message boxes answer Enter.
#include <cstring>

#include "platform/window/message_box.h"
#include "window_fixture.h"

namespace {

// A template in the published layout: the header, no menu/class/title, one owner-drawn button.
std::vector<WORD> OneButtonTemplate() {
    // 256 zeroed bytes match the 128 WORDs returned at the end. Fields and texts not written below
    // therefore stay zero, such as the dialog's position.
    std::vector<BYTE> bytes(256, 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(bytes.data());
    header->style = WS_POPUP;
    header->cdit = 1;
    header->cx = 180;
    header->cy = 90;
    // The published header takes 18 bytes, so with three empty 2-byte texts the offset is 24.
    // Items must start on a 4-byte boundary; 24 already does, and the rounding keeps that true if
    // the texts change.
    std::size_t at = sizeof(DLGTEMPLATE) + 6;  // three empty texts
    at = (at + 3) & ~std::size_t(3);
    auto* item = reinterpret_cast<DLGITEMTEMPLATE*>(bytes.data() + at);
    item->style = WS_VISIBLE | BS_OWNERDRAW;
    item->x = 10;
    item->y = 10;
    item->cx = 64;
    item->cy = 32;
    item->id = IDOK;
    WORD* text = reinterpret_cast<WORD*>(bytes.data() + at + sizeof(DLGITEMTEMPLATE));
    const char* cls = "BUTTON";
    for (std::size_t i = 0; i < std::strlen(cls); ++i) *text++ = static_cast<WORD>(cls[i]);
    *text++ = 0;
    *text++ = 0;  // title
    *text++ = 0;  // no creation data
    std::vector<WORD> out(128);
    std::memcpy(out.data(), bytes.data(), 256);
    return out;
}

// The dialog procedure is a plain function with no test object, so the test and the procedure
// share these globals. Owner must be set before the dialog starts.
HWND Owner;
bool OwnerEnabledInside = true;
HWND ButtonSeen;

INT_PTR EndOnCommand(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        OwnerEnabledInside = IsWindowEnabled(Owner);
        ButtonSeen = GetDlgItem(dialog, IDOK);
        return TRUE;
    }
    // The whole wParam is compared, so a notification code in the high word makes no match; a
    // button click passes because BN_CLICKED is 0.
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        // The added 100 shows that the result came through this call: IDOK (1) returns as 101,
        // IDCANCEL (2) as 102.
        EndDialog(dialog, static_cast<INT_PTR>(wParam) + 100);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

struct DialogKeyCase {
    UINT vk;
    char ch;
    INT_PTR result;
};

void PrintTo(const DialogKeyCase& c, std::ostream* os) { *os << (c.vk == VK_RETURN ? "Enter" : c.vk == VK_ESCAPE ? "Escape" : "OtherKey"); }

class DialogKeyTest : public WindowTest, public ::testing::WithParamInterface<DialogKeyCase> {};

TEST_P(DialogKeyTest, KeyEndsTheDialogWithItsCommand) {
    Owner = Top();
    auto tmpl = OneButtonTemplate();
    // The key is queued first because the next call does not return until the dialog ends.
    Input(platform::InputEvent::Kind::KeyDown, 0, 0, GetParam().vk, GetParam().ch);
    INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()), Owner,
                                             EndOnCommand, 0);
    EXPECT_EQ(result, GetParam().result);
    EXPECT_FALSE(OwnerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(Owner));
    EXPECT_FALSE(IsWindow(ButtonSeen));
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest,
                         ::testing::Values(DialogKeyCase{VK_RETURN, '\r', 101}, DialogKeyCase{VK_ESCAPE, 0x1B, 102}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST_F(WindowTest, DialogSizesAreTwiceTheTemplateUnits) {
    Owner = Top();
    auto tmpl = OneButtonTemplate();
    // Static, since a lambda that is to become a plain procedure pointer cannot capture locals.
    static RECT dialogRect, buttonRect;
    auto proc = [](HWND dialog, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG) {
            GetWindowRect(dialog, &dialogRect);
            GetWindowRect(GetDlgItem(dialog, IDOK), &buttonRect);
            // Ending the dialog during its initialization lets the modal call return without any
            // input.
            EndDialog(dialog, 1);
        }
        return FALSE;
    };
    // A horizontal unit is a quarter of the base width, 8 / 4 = 2 pixels, and a vertical one an
    // eighth of the height, 16 / 8 = 2. So 180 by 90 units become 360 by 180 pixels.
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
    DialogBoxIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()), Owner, proc, 0);
    EXPECT_EQ(dialogRect.right - dialogRect.left, 360);
    EXPECT_EQ(dialogRect.bottom - dialogRect.top, 180);
    // A screen coordinate: the owner and the dialog both start at x 0 and the popup has no border,
    // which leaves 10 units * 2.
    EXPECT_EQ(buttonRect.left, 20);
    EXPECT_EQ(buttonRect.right - buttonRect.left, 128);
    EXPECT_EQ(buttonRect.bottom - buttonRect.top, 64);
}

TEST_F(WindowTest, MessageBoxIsRecordedAndAnswersEnter) {
    Owner = Top();
    Input(platform::InputEvent::Kind::KeyDown, 0, 0, VK_RETURN, '\r');
    EXPECT_EQ(MessageBoxA(Owner, "Could not start timer.", "Start Up", MB_ICONWARNING), IDOK);
    auto boxes = platform::core::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not start timer.");
    EXPECT_EQ(boxes[0].caption, "Start Up");
    EXPECT_EQ(boxes[0].type, MB_ICONWARNING);
    EXPECT_TRUE(IsWindowEnabled(Owner));
}
