/*
 * Holds the position, id and window of every button on the main screen, together with their images
 * and the current family and shade selection. CreateMainControls walks the tables, turns each row
 * into an owner-drawn child window and fills the bitmap arrays. The OK button in row 0 is created
 * and destroyed separately. The tables are shared mutable state: creation writes the window
 * handles into the rows, and a null handle means there is no such button.
 */
#include "screen/button_layout.h"

// The row number is not the bitmap slot: Quit is row 1, but its images sit in slot 1001 - 1001 =
// 0. OK must stay in row 0, because the functions below address it by that index.
ControlRecord CommandButtons[CommandButtonCount] = {
    {nullptr, 1008, 448, 533, 128, 64},  // OK, intro screen only
    {nullptr, 1001, 6, 13, 128, 64},     // Quit
    {nullptr, 1002, 447, 15, 64, 60},    // Print
    {nullptr, 1003, 513, 15, 64, 60},    // Clear
    {nullptr, 1005, 890, 13, 128, 64},   // Info
    {nullptr, 1006, 343, 694, 64, 60},   // Up
    {nullptr, 1007, 617, 694, 64, 60},   // Down
};

// The buttons sit 74 pixels apart in two groups of four. The gap between them, from 366 + 60 = 426
// to 597, holds Print and Clear.
ControlRecord FamilyButtons[FamilyButtonCount] = {
    {nullptr, 2000, 144, 12, 60, 65}, {nullptr, 2001, 218, 12, 60, 65}, {nullptr, 2002, 292, 12, 60, 65},
    {nullptr, 2003, 366, 12, 60, 65}, {nullptr, 2004, 597, 12, 60, 65}, {nullptr, 2005, 671, 12, 60, 65},
    {nullptr, 2006, 745, 12, 60, 65}, {nullptr, 2007, 819, 12, 60, 65},
};

// Neighbours are 65 pixels apart and 64 wide, which leaves a one-pixel line between them. Ids run
// on without a gap around the screen, from 2008 at the upper left to 2035 at the upper right.
ControlRecord ShadeButtons[ShadeButtonCount] = {
    // Down the left edge.
    {nullptr, 2008, 15, 109, 64, 64}, {nullptr, 2009, 15, 174, 64, 64}, {nullptr, 2010, 15, 239, 64, 64},
    {nullptr, 2011, 15, 304, 64, 64}, {nullptr, 2012, 15, 369, 64, 64}, {nullptr, 2013, 15, 434, 64, 64},
    {nullptr, 2014, 15, 499, 64, 64}, {nullptr, 2015, 15, 564, 64, 64}, {nullptr, 2016, 15, 629, 64, 64},
    {nullptr, 2017, 15, 694, 64, 64},
    // Along the bottom edge, around Up, the title strip and Down.
    {nullptr, 2018, 80, 694, 64, 64}, {nullptr, 2019, 145, 694, 64, 64}, {nullptr, 2020, 210, 694, 64, 64},
    {nullptr, 2021, 275, 694, 64, 64}, {nullptr, 2022, 689, 694, 64, 64}, {nullptr, 2023, 754, 694, 64, 64},
    {nullptr, 2024, 819, 694, 64, 64}, {nullptr, 2025, 884, 694, 64, 64}, {nullptr, 2026, 949, 694, 64, 64},
    // Up the right edge.
    {nullptr, 2027, 949, 629, 64, 64}, {nullptr, 2028, 949, 564, 64, 64}, {nullptr, 2029, 949, 499, 64, 64},
    {nullptr, 2030, 949, 434, 64, 64}, {nullptr, 2031, 949, 369, 64, 64}, {nullptr, 2032, 949, 304, 64, 64},
    {nullptr, 2033, 949, 239, 64, 64}, {nullptr, 2034, 949, 174, 64, 64}, {nullptr, 2035, 949, 109, 64, 64},
};

// Indexed by id - 1001. No button has id 1004, so slot 3 stays null.
HBITMAP CommandUpBitmaps[CommandButtonCount] = {};
HBITMAP CommandDownBitmaps[CommandButtonCount] = {};
HBITMAP FamilyBitmaps[FamilyButtonCount] = {};
HBITMAP ShadeBitmaps[ShadeBitmapCount] = {};

int CurrentFamilyId = 2001;
int ShadeBase = 28;
int CurrentShadeId = 2008;
int ColourIndex = 29;

// Only forgets the handles; no window is destroyed and the bitmap arrays are left alone. The
// selection values repeat the initialisers above and must change with them.
void ResetButtonsForTests() {
    for (ControlRecord& button : CommandButtons) button.window = nullptr;
    for (ControlRecord& button : FamilyButtons) button.window = nullptr;
    for (ControlRecord& button : ShadeButtons) button.window = nullptr;
    CurrentFamilyId = 2001;
    ShadeBase = 28;
    CurrentShadeId = 2008;
    ColourIndex = 29;
}

namespace {

struct CommandImages {
    int id;
    const char* up;
    const char* down;
};

// In loading order; the slot is id - 1001.
constexpr CommandImages CommandImageNames[] = {
    {1001, "QuitBtn", "QuitBtnDn"}, {1002, "PrintBtn", "PrintBtnDn"}, {1003, "ClearBtn", "ClearBtnDn"},
    {1005, "InfoBtn", "InfoBtnDn"}, {1006, "UpBtn", "UpBtnDn"},       {1007, "DownBtn", "DownBtnDn"},
};

constexpr int FirstFamilyResource = 91;
constexpr int FirstShadeResource = 101;

// BS_OWNERDRAW leaves the drawing to the parent, which receives WM_DRAWITEM; WS_VISIBLE makes
// CreateWindowExA show each button as soon as it exists.
constexpr DWORD ButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

void CreateButton(HWND parent, ControlRecord& row) {
    // A failed creation leaves the row without a window; the screen goes on without that button.
    row.window = CreateWindowExA(0, "button", "", ButtonStyle, row.x, row.y, row.width, row.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(row.id)),
                                 GetModuleHandleA(nullptr), nullptr);
}

HBITMAP LoadButtonImage(LPCSTR name) {
    return static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
}

}  // namespace

int CreateMainControls(HWND mainWindow) {
    // Starts at 1 because row 0 is the OK button, which CreateOkButton adds on its own.
    for (int row = 1; row < CommandButtonCount; ++row) CreateButton(mainWindow, CommandButtons[row]);
    for (const CommandImages& images : CommandImageNames) {
        CommandUpBitmaps[images.id - 1001] = LoadButtonImage(images.up);
        CommandDownBitmaps[images.id - 1001] = LoadButtonImage(images.down);
    }

    for (ControlRecord& row : FamilyButtons) CreateButton(mainWindow, row);
    // The resource number follows the table order: family 0 loads 91 and family 7 loads 98, so
    // rows and resources must keep the same order.
    for (int family = 0; family < FamilyButtonCount; ++family)
        FamilyBitmaps[family] = LoadButtonImage(MAKEINTRESOURCEA(FirstFamilyResource + family));

    for (ControlRecord& row : ShadeButtons) CreateButton(mainWindow, row);
    for (int slot = 0; slot < ShadeBitmapCount; ++slot)
        ShadeBitmaps[slot] = LoadButtonImage(MAKEINTRESOURCEA(FirstShadeResource + slot));

    RECT client{};
    GetClientRect(mainWindow, &client);
    // The whole client area is marked for repainting without erasing the background first.
    InvalidateRect(mainWindow, &client, FALSE);
    return 0;
}

int CreateOkButton(HWND mainWindow) {
    CreateButton(mainWindow, CommandButtons[0]);
    return 0;
}

void DestroyOkButton() {
    // Makes a second call, or a call before the button exists, do nothing.
    if (CommandButtons[0].window == nullptr) return;
    DestroyWindow(CommandButtons[0].window);
    // The handle is dead now; clearing it keeps the row truthful until CreateOkButton fills it
    // again.
    CommandButtons[0].window = nullptr;
}
