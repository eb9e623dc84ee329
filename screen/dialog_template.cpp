/*
 * Builds dialog templates in memory from small tables of dialogs and their controls. The header is
 * written first, then one entry for each item until the list's end marker, and the item count is
 * patched in last. Stored sizes are converted to dialog units on the way, so that the dialog comes
 * out at the same pixel size whatever the system font's base units are, apart from rounding.
 * InitDialogItemLists has to run first; without it the lists are null and a template is built with
 * no controls.
 */
#include "screen/dialog_template.h"

#include <cstddef>

// Sizes are half the pixels: About is 180 x 180 for 360 x 360 pixels, the ending screen 512 x 384
// for 1024 x 768.
const DialogDescription DialogDescriptions[DialogCount] = {
    {WS_POPUP, 0, 0, 0, 180, 180, u"", u"", u"", 0, u""},  // About
    {0, 0, 0, 0, 0, 0, u"", u"", u"", 0, u""},
    {0, 0, 0, 0, 0, 0, u"", u"", u"", 0, u""},
    {WS_POPUP, 0, 0, 0, 512, 384, u"", u"", u"", 0, u""},  // ending
};

const DialogItemDescription* DialogItemLists[DialogCount] = {};

namespace {

const DialogItemDescription AboutItems[] = {
    {58, 142, 64, 34, IDOK, WS_VISIBLE | BS_OWNERDRAW, u"BUTTON", u"&OK", 0, {}},
    {},
};
const DialogItemDescription EndingItems[] = {
    {224, 347, 64, 35, IDOK, WS_VISIBLE | BS_OWNERDRAW, u"BUTTON", u"&OK", 0, {}},
    {},
};
const DialogItemDescription NoItems[] = {{}};

// Writes little-endian values into the block and refuses anything past its end.
class TemplateWriter {
public:
    TemplateWriter(BYTE* block, std::size_t size) : block(block), size(size) {}

    std::size_t Position() const { return position; }
    void MoveTo(std::size_t at) { position = at; }
    bool Overflowed() const { return overflowed; }

    void Word(WORD value) { Bytes(value, 2); }
    void Dword(DWORD value) { Bytes(value, 4); }
    // A null pointer is written like an empty string, as the single terminating zero.
    void Text(const WCHAR* text) {
        for (; text != nullptr && *text != 0; ++text) Word(static_cast<WORD>(*text));
        Word(0);
    }
    // Every control entry starts on a 4-byte boundary.
    void AlignToDword() { position = (position + 3) & ~std::size_t{3}; }

private:
    void Bytes(DWORD value, int count) {
        // A value that does not fit is dropped whole. The flag is never cleared, so one check
        // after all the writing is enough.
        if (position + count > size) {
            overflowed = true;
            return;
        }
        for (int i = 0; i < count; ++i) block[position++] = static_cast<BYTE>(value >> (8 * i));
    }

    BYTE* block;
    std::size_t size;
    std::size_t position = 0;
    bool overflowed = false;
};

constexpr std::size_t ItemCountOffset = offsetof(DLGTEMPLATE, cdit);

void WriteDialogHeader(TemplateWriter& out, const DialogDescription& dialog, int width, int height) {
    out.MoveTo(0);
    out.Dword(dialog.style);
    out.Dword(0);  // extended style
    out.Word(0);   // item count, raised as items are written
    out.Word(static_cast<WORD>(dialog.x));
    out.Word(static_cast<WORD>(dialog.y));
    out.Word(static_cast<WORD>(width));
    out.Word(static_cast<WORD>(height));
    out.Text(dialog.menu);
    out.Text(dialog.windowClass);
    out.Text(dialog.title);
    // The template may carry a point size and typeface only when this style bit is set; otherwise
    // the reader would take them for the first control.
    if (dialog.style & DS_SETFONT) {
        out.Word(dialog.pointSize);
        out.Text(dialog.typeface);
    }
}

void WriteDialogItem(TemplateWriter& out, int x, int y, int width, int height, int id, DWORD style,
                     const WCHAR* windowClass, const WCHAR* title) {
    out.AlignToDword();
    out.Dword(style | WS_CHILD);
    out.Dword(0);  // extended style
    out.Word(static_cast<WORD>(x));
    out.Word(static_cast<WORD>(y));
    out.Word(static_cast<WORD>(width));
    out.Word(static_cast<WORD>(height));
    out.Word(static_cast<WORD>(id));
    out.Text(windowClass);
    out.Text(title);
    out.Word(0);  // no creation data
}

}  // namespace

void InitDialogItemLists() {
    DialogItemLists[AboutDialog] = AboutItems;
    DialogItemLists[1] = NoItems;
    DialogItemLists[2] = NoItems;
    DialogItemLists[EndingDialog] = EndingItems;
}

HGLOBAL BuildDialogTemplate(int number) {
    if (number < 0 || number >= DialogCount) return nullptr;
    // These are the system font's units, which fit because no description here sets DS_SETFONT.
    const LONG units = GetDialogBaseUnits();
    int baseX = LOWORD(static_cast<DWORD>(units));
    int baseY = HIWORD(static_cast<DWORD>(units));
    // Base units of 0 would divide by zero; the common 8 and 16 give the stored sizes exactly.
    if (baseX == 0) baseX = 8;
    if (baseY == 0) baseY = 16;

    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, DialogTemplateBytes);
    if (block == nullptr) return nullptr;
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (bytes == nullptr) {
        GlobalFree(block);
        return nullptr;
    }

    TemplateWriter out(bytes, DialogTemplateBytes);
    const DialogDescription& dialog = DialogDescriptions[number];
    // A horizontal dialog unit is baseX / 4 pixels and a vertical one baseY / 8, so a stored
    // two-pixel unit is 8 / baseX or 16 / baseY of them. With baseX 10, a width of 180 becomes 144
    // units, and 144 * 10 / 4 is 360 pixels again.
    WriteDialogHeader(out, dialog, dialog.width * 8 / baseX, dialog.height * 16 / baseY);

    WORD itemCount = 0;
    for (const DialogItemDescription* item = DialogItemLists[number]; item != nullptr && item->windowClass != nullptr;
         ++item) {
        WriteDialogItem(out, item->x * 8 / baseX, item->y * 16 / baseY, item->width * 8 / baseX,
                        item->height * 16 / baseY, item->id, item->style, item->windowClass, item->title);
        ++itemCount;
    }
    // The writer is already past the header, so the count goes straight into the block, low byte
    // first.
    bytes[ItemCountOffset] = static_cast<BYTE>(itemCount);
    bytes[ItemCountOffset + 1] = static_cast<BYTE>(itemCount >> 8);
    GlobalUnlock(block);

    if (out.Overflowed()) {
        GlobalFree(block);
        return nullptr;
    }
    // The caller owns the block and frees it with GlobalFree once the dialog has ended.
    return block;
}
