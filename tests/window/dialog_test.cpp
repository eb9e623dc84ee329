// Modal dialogs from in-memory templates: Enter gives IDOK, Escape IDCANCEL, the owner is disabled
// while the dialog runs, and message boxes answer Enter.
#include <cstring>

#include "platform/window/message_box.h"
#include "window_fixture.h"

namespace {

// A template in the published layout: the header, no menu/class/title, one owner-drawn button.
std::vector<WORD> OneButtonTemplate() {
    std::vector<BYTE> bytes(256, 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(bytes.data());
    header->style = WS_POPUP;
    header->cdit = 1;
    header->cx = 180;
    header->cy = 90;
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

HWND Owner;
bool OwnerEnabledInside = true;
HWND ButtonSeen;

INT_PTR EndOnCommand(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        OwnerEnabledInside = IsWindowEnabled(Owner);
        ButtonSeen = GetDlgItem(dialog, IDOK);
        return TRUE;
    }
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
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
    static RECT dialogRect, buttonRect;
    auto proc = [](HWND dialog, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG) {
            GetWindowRect(dialog, &dialogRect);
            GetWindowRect(GetDlgItem(dialog, IDOK), &buttonRect);
            EndDialog(dialog, 1);
        }
        return FALSE;
    };
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
    DialogBoxIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()), Owner, proc, 0);
    EXPECT_EQ(dialogRect.right - dialogRect.left, 360);
    EXPECT_EQ(dialogRect.bottom - dialogRect.top, 180);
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

// The owner of a modal window: disabled while it runs, enabled after only if it was enabled before,
// and the focus back where it was.
struct ModalOwnerCase {
    const char* name;
    bool ownerEnabledBefore;
    bool ownerEnabledAfter;
};

void PrintTo(const ModalOwnerCase& c, std::ostream* os) { *os << c.name; }

class ModalOwnerTest : public WindowTest, public ::testing::WithParamInterface<ModalOwnerCase> {};

TEST_P(ModalOwnerTest, MessageBoxDisablesItsOwnerOnlyWhileItRuns) {
    Owner = Top();
    HWND child = Child(Owner, "Recorder", 7, 10, 10, 50, 50);
    SetFocus(child);
    EnableWindow(Owner, GetParam().ownerEnabledBefore);
    Pump();
    Log().clear();
    Input(platform::InputEvent::Kind::KeyDown, 0, 0, VK_RETURN, '\r');
    EXPECT_EQ(MessageBoxA(child, "Saved.", "Pintaloo", MB_OK), IDOK);
    EXPECT_EQ(IsWindowEnabled(Owner) != FALSE, GetParam().ownerEnabledAfter);
    if (GetParam().ownerEnabledBefore) {
        EXPECT_EQ(Messages(Owner, {WM_ENABLE}), (std::vector<UINT>{WM_ENABLE, WM_ENABLE}));
        EXPECT_EQ(GetFocus(), child);
    } else {
        EXPECT_TRUE(Messages(Owner, {WM_ENABLE}).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, ModalOwnerTest,
                         ::testing::Values(ModalOwnerCase{"EnabledOwnerEnabledAgain", true, true},
                                           ModalOwnerCase{"DisabledOwnerStaysDisabled", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

bool OwnerEnabledAfterInnerBox = true;
HWND DoomedFocus;

// On OK: a message box on the same owner, then the window that had the focus before the dialog goes.
INT_PTR BoxThenEnd(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && wParam == IDOK) {
        platform::InputEvent enter;
        enter.kind = platform::InputEvent::Kind::KeyDown;
        enter.vk = VK_RETURN;
        enter.ch = '\r';
        platform::PushInput(enter);
        MessageBoxA(Owner, "Inner.", "Pintaloo", MB_OK);
        OwnerEnabledAfterInnerBox = IsWindowEnabled(Owner);
        DestroyWindow(DoomedFocus);
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

TEST_F(WindowTest, InnerModalLeavesTheOwnerDisabledAndFocusFallsToTheOwner) {
    Owner = Top();
    DoomedFocus = Child(Owner, "Recorder", 7, 10, 10, 50, 50);
    SetFocus(DoomedFocus);
    auto tmpl = OneButtonTemplate();
    Input(platform::InputEvent::Kind::KeyDown, 0, 0, VK_RETURN, '\r');
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()), Owner, BoxThenEnd, 0), 1);
    EXPECT_FALSE(OwnerEnabledAfterInnerBox);
    EXPECT_TRUE(IsWindowEnabled(Owner));
    EXPECT_EQ(GetFocus(), Owner);
}
