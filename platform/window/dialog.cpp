// Modal dialogs from in-memory templates, and the nested loop they and message boxes run.
#include <algorithm>

#include "platform/window/window_system.h"
#include "platform/error.h"
#include "platform/gdi.h"

namespace platform::core {
namespace {

// A dialog unit is a quarter of the base width or an eighth of the base height. With 8 and 16 both
// come to 2 pixels, so a template width of 100 gives 200.
constexpr int kBaseX = 8;
constexpr int kBaseY = 16;

// Reads the texts of a template: 0x0000 (none), 0xFFFF + number, or a zero-ended UTF-16 text.
const WORD* ReadField(const WORD* p, std::string* text, int* number) {
    if (text) text->clear();
    if (number) *number = -1;
    if (*p == 0x0000) return p + 1;
    if (*p == 0xFFFF) {
        if (number) *number = p[1];
        return p + 2;
    }
    int guard = 0;
    while (*p && guard++ < 256) {
        // Characters outside ASCII become a question mark, one for each UTF-16 unit.
        if (text) text->push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
        ++p;
    }
    return p + 1;
}

// Rounds up to a multiple of four counted from the start of the template, not from address zero.
// Offset 26 becomes 28, and 28 stays as it is.
const BYTE* AlignDword(const BYTE* base, const BYTE* p) {
    std::size_t offset = static_cast<std::size_t>(p - base);
    return base + ((offset + 3) & ~std::size_t(3));
}

// Multiplies before dividing to keep the fraction: 7 * 8 / 4 is 14, while 7 / 4 * 8 would give 8.
int Px(int units, int base, int divisor) { return units * base / divisor; }

}  // namespace

// True means the key is used up and must not be dispatched. Enter therefore answers IDOK even
// while another button, such as Cancel, has the focus.
bool HandleDialogKey(Window* dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE)) return false;
    Window* target = FindWindow(msg.hwnd);
    // Keys for other windows pass through the same loop and are left to normal dispatch.
    if (TopLevelOf(target) != dialog) return false;
    int id = msg.wParam == VK_RETURN ? IDOK : IDCANCEL;
    SendMessageA(dialog->handle(), WM_COMMAND, static_cast<WPARAM>(id),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog->handle(), id)));
    return true;
}

void RunModalLoop(Window* dialog, Window* owner) {
    HWND handle = dialog->handle();
    MSG msg;
    // The dialog is looked up by handle on every pass, since the message just handled may have
    // destroyed it.
    while (Window* d = FindWindow(handle)) {
        if (d->dialogEnded) break;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The quit request belongs to the loop outside; give it back.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (HandleDialogKey(d, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    (void)owner;
}

LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(hwnd);
    if (!w) return 0;
    // The application's procedure sees each message first; what its answer means depends on the
    // message.
    INT_PTR r = w->dlgProc ? w->dlgProc(hwnd, msg, wParam, lParam) : 0;
    switch (msg) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_INITDIALOG:
        // For these messages the answer is itself the result, a brush or the focus choice, so zero
        // is passed back without default handling.
        return r;
    case WM_ERASEBKGND: {
        if (r) return r;
        HDC hdc = reinterpret_cast<HDC>(wParam);
        // Asks the procedure for a background brush in the same way as the system would, and falls
        // back to white.
        auto brush = reinterpret_cast<HBRUSH>(w->dlgProc ? w->dlgProc(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)) : 0);
        if (!brush) brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(hdc, &rc, brush);
        return 1;
    }
    case WM_CLOSE:
        // An unhandled close becomes a Cancel command, so the procedure can end the dialog with a
        // result. Default handling would destroy the window straight away.
        if (!r) SendMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
        return 0;
    default:
        if (r) return r;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace platform::core

using namespace platform::core;

LONG GetDialogBaseUnits() { return MAKELONG(kBaseX, kBaseY); }

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* tmpl, HWND ownerHandle, DLGPROC proc,
                                LPARAM param) {
    if (!tmpl || !proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    RegisterBuiltinClasses();
    const BYTE* base = reinterpret_cast<const BYTE*>(tmpl);
    const WORD* p = reinterpret_cast<const WORD*>(base + sizeof(DLGTEMPLATE));
    std::string menu, cls, title, face;
    // Menu, class and title come in this fixed order. Menu, class and font name are read only to
    // move the pointer past them.
    p = ReadField(p, &menu, nullptr);
    p = ReadField(p, &cls, nullptr);
    p = ReadField(p, &title, nullptr);
    if (tmpl->style & DS_SETFONT) {
        ++p;  // point size
        p = ReadField(p, &face, nullptr);
    }
    Window* owner = ownerHandle ? TopLevelOf(FindWindow(ownerHandle)) : nullptr;
    // Created hidden whatever the template says, so that it appears only after WM_INITDIALOG has
    // filled it in.
    HWND dlg = CreateWindowExA(0, "#dialog", title.c_str(), tmpl->style & ~WS_VISIBLE, Px(tmpl->x, kBaseX, 4),
                               Px(tmpl->y, kBaseY, 8), Px(tmpl->cx, kBaseX, 4), Px(tmpl->cy, kBaseY, 8),
                               owner ? owner->handle() : nullptr, nullptr, instance, nullptr);
    Window* d = FindWindow(dlg);
    if (!d) return -1;
    // Set after creation, so the procedure does not see messages sent while the window itself is
    // being made.
    d->dlgProc = proc;
    HWND firstControl = nullptr;
    const BYTE* item = reinterpret_cast<const BYTE*>(p);
    for (int i = 0; i < tmpl->cdit; ++i) {
        // The texts of the entry before may end on any 2-byte boundary, but each entry starts on a
        // 4-byte one.
        item = AlignDword(base, item);
        const auto* it = reinterpret_cast<const DLGITEMTEMPLATE*>(item);
        const WORD* q = reinterpret_cast<const WORD*>(item + sizeof(DLGITEMTEMPLATE));
        std::string itemClass, itemTitle;
        int classNumber = -1;
        q = ReadField(q, &itemClass, &classNumber);
        q = ReadField(q, &itemTitle, nullptr);
        // Size in bytes of the item's creation data, which is skipped.
        WORD extra = *q++;
        item = reinterpret_cast<const BYTE*>(q) + extra;
        // 0x80 is the standard template number for the button class.
        if (classNumber == 0x80) itemClass = "button";
        HWND c = CreateWindowExA(it->dwExtendedStyle, itemClass.c_str(), itemTitle.c_str(), it->style | WS_CHILD,
                                 Px(it->x, kBaseX, 4), Px(it->y, kBaseY, 8), Px(it->cx, kBaseX, 4),
                                 Px(it->cy, kBaseY, 8), dlg, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(it->id)),
                                 instance, nullptr);
        if (!firstControl) firstControl = c;
    }
    // The owner may be destroyed while the dialog runs (the session ends): hold its handle only.
    const HWND topOwner = owner ? owner->handle() : nullptr;
    owner = nullptr;
    if (topOwner) EnableWindow(topOwner, FALSE);
    HWND previousFocus = GetFocus();
    // A nonzero answer asks for the focus to go to the first control; zero puts it on the dialog
    // itself.
    bool focusFirst = SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstControl), param) != 0;
    INT_PTR result = 0;
    // The procedure may have ended or destroyed the dialog while setting up. It is then never
    // shown, and a result already set is still returned below.
    if ((d = FindWindow(dlg)) && !d->dialogEnded) {
        // Only a shown window can take the focus, and the keys must go to the dialog.
        ShowWindow(dlg, SW_SHOW);
        SetFocus(focusFirst && firstControl ? firstControl : dlg);
        if ((d = FindWindow(dlg))) RunModalLoop(d, FindWindow(topOwner));
    }
    // If the dialog was destroyed during the loop, the result stays 0.
    if ((d = FindWindow(dlg))) result = d->dialogResult;
    // The owner is enabled before the dialog goes, so that it can take over the activation.
    if (topOwner && FindWindow(topOwner)) EnableWindow(topOwner, TRUE);
    if (FindWindow(dlg)) DestroyWindow(dlg);
    if (previousFocus && FindWindow(previousFocus)) SetFocus(previousFocus);
    else if (topOwner && FindWindow(topOwner)) SetFocus(topOwner);
    return result;
}

// Only leaves a mark and the result. The window stays until the modal loop checks the mark on its
// next pass and the caller destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* d = FindWindow(dialog);
    if (!d) return FALSE;
    d->dialogEnded = true;
    d->dialogResult = result;
    return TRUE;
}
