/*
 * Paints the colouring screen and the faces of its buttons. A paint composes frame, page and title
 * in a memory canvas and then copies the result to the window in one step, so the stages in
 * between do not show. The main window is disabled meanwhile and enabled again only when no
 * operation or dialog needs it to stay off. Button faces take a separate path: the control id
 * picks an image, and the pressed state, focus or current selection picks the face.
 */
#include "screen/colouring_screen.h"

#include "diag/log.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "pages/screen_geometry.h"
#include "screen/bitmap_copy.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "screen/dialogs.h"
#include "screen/frame_bitmaps.h"
#include "screen/memory_canvas.h"
#include "screen/operation_state.h"

namespace {

constexpr int ScreenWidth = layout::kScreenWidth;
constexpr int ScreenHeight = layout::kScreenHeight;
constexpr int FrameWidth = layout::kFrameWidth;
constexpr int PageHeight = layout::kPageHeight;
constexpr int BottomBandTop = layout::kPageBottom;
constexpr int RightBandLeft = layout::kPageRight;

// With every page file missing there is no page: the page area shows an empty page rather than
// whatever was on the screen there before (a message box, the About picture) or the canvas's black.
void DrawEmptyPage(HDC target) {
    const PageColour& paper = PageColourTable[kUnfilledIndex];
    HBRUSH brush = CreateSolidBrush(RGB(paper.red, paper.green, paper.blue));
    // FillRect leaves out the right and bottom edges, so the fill stops just before the right and
    // bottom bands.
    const RECT area{FrameWidth, FrameWidth, RightBandLeft, BottomBandTop};
    FillRect(target, &area, brush);
    DeleteObject(brush);
}

}  // namespace

void DrawBorder(HDC target) {
    HDC frame = CreateCompatibleDC(target);
    HDC band = CreateCompatibleDC(target);
    HBITMAP HBMSave = CreateCompatibleBitmap(target, ScreenWidth, ScreenHeight);
    HGDIOBJ frameDefault = SelectObject(frame, HBMSave);

    HGDIOBJ bandDefault = SelectObject(band, TopBottomBorderBitmap);
    BitBlt(frame, 0, 0, ScreenWidth, FrameWidth, band, 0, 0, SRCCOPY);
    // The top and bottom bands are stacked in one bitmap; the bottom one starts FrameWidth rows
    // down.
    BitBlt(frame, 0, BottomBandTop, ScreenWidth, FrameWidth, band, 0, FrameWidth, SRCCOPY);

    HGDIOBJ previous = SelectObject(band, LeftRightBorderBitmap);
    // If the first border bitmap was null, its SelectObject returned null and left the context's
    // own bitmap in place, so that bitmap is what this second call hands back.
    if (bandDefault == nullptr) bandDefault = previous;
    BitBlt(frame, 0, FrameWidth, FrameWidth, PageHeight, band, 0, 0, SRCCOPY);
    BitBlt(frame, RightBandLeft, FrameWidth, FrameWidth, PageHeight, band, FrameWidth, 0, SRCCOPY);

    BitBlt(target, 0, 0, ScreenWidth, ScreenHeight, frame, 0, 0, SRCCOPY);

    // The border bitmaps stay loaded: put the contexts' own bitmaps back before the contexts go.
    if (bandDefault != nullptr) SelectObject(band, bandDefault);
    // HBMSave has to leave its context before it is deleted below, because DeleteObject fails on a
    // bitmap that is still selected.
    if (frameDefault != nullptr) SelectObject(frame, frameDefault);
    DeleteDC(frame);
    DeleteDC(band);
    if (!DeleteObject(HBMSave)) ReportAssertionFailure("DeleteObject ( HBMSave )", "Drawbrdr", __LINE__);
}

void PaintColouringScreen(HWND mainWindow, HDC paintDc, int titleCell) {
    DestroyOkButton();
    EnableWindow(mainWindow, FALSE);
    {
        MemoryCanvas canvas(paintDc, ScreenWidth, ScreenHeight);
        // The border goes first because DrawBorder copies a full-screen bitmap and would cover
        // anything already on the canvas. The title cell lies on the bottom band, so it has to
        // follow the border too.
        DrawBorder(canvas.GetDc());
        if (!LoadPages::Instance().HasPage()) DrawEmptyPage(canvas.GetDc());
        LoadPages::Instance().DrawPicDib(canvas.GetDc());
        DrawTitleCell(canvas.GetDc(), titleCell);
        canvas.CopyTo(paintDc, 0, 0);

        // A paint inside a fill or clear, or under a screen of its own, must leave the window
        // disabled until that ends.
        if (!OperationRunning() && !DialogRunning()) EnableWindow(mainWindow, TRUE);
        DropInput();
        SetFocus(mainWindow);
    }
}

int DrawButtonFace(const DRAWITEMSTRUCT* item, const char* pressedName, const char* upName) {
    DrawWholeBitmapResource(item->hDC, (item->itemState & ODS_SELECTED) ? pressedName : upName, 0, 0);
    return 0;
}

int DrawControl(const DRAWITEMSTRUCT* item) {
    const int id = static_cast<int>(item->CtlID);
    if (id == IDM_OK) return DrawButtonFace(item, "OKButtonDown", "OKButtonUp");

    const RECT& area = item->rcItem;
    HBITMAP image = nullptr;
    int sourceX = 0;
    int sourceY = 0;
    if (id <= IDM_DNARR) {
        LogMessage("lpdis->CtlID %i <= IDM_DNARR %i  lpdis->itemState %i & ODS_SELECTED %i", id, IDM_DNARR,
                   static_cast<int>(item->itemState), static_cast<int>(ODS_SELECTED));
        const int slot = id - IDM_QUIT;
        // Ids 1001 to 1007 give slots 0 to 6; a smaller id gives a negative slot and is turned
        // away here.
        if (slot < 0 || slot >= CommandButtonCount) return 1;
        image = (item->itemState & ODS_SELECTED) ? CommandDownBitmaps[slot] : CommandUpBitmaps[slot];
    } else if (id >= IDM_FAMILY0 && id < IDM_FAMILY0 + FamilyButtonCount) {
        image = FamilyBitmaps[id - IDM_FAMILY0];
        // A button's rectangle starts at 0, 0, so its bottom is the face height: a 65-pixel-high
        // family button takes its selected face from row 65 down.
        if (id == CurrentFamilyId || (item->itemState & ODS_FOCUS)) sourceY = area.bottom;
    } else if (id >= IDM_SHADE0) {
        // With family 2001 chosen ShadeBase is 28, so button 2010 shows slot 28 + 2010 - 2008 =
        // 30.
        const int slot = ShadeBase + id - IDM_SHADE0;
        // The id needs its own limit: with base 28, an id of 2036 would give slot 56, which is in
        // range but belongs to the next family.
        if (id >= IDM_SHADE0 + ShadeButtonCount || slot < 0 || slot >= ShadeBitmapCount) return 1;
        image = ShadeBitmaps[slot];
        if (id == CurrentShadeId || (item->itemState & ODS_FOCUS)) sourceX = area.right;
    } else {
        return 1;
    }
    // Right and bottom serve as width and height, which holds only while the item rectangle starts
    // at 0, 0.
    CopyFromBitmap(item->hDC, area.left, area.top, area.right, area.bottom, image, sourceX, sourceY);
    return 1;
}
