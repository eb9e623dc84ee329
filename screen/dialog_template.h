// The About and ending screens have no dialog resource: their templates are built at run time, in
// the published in-memory template layout, from these small descriptions.
#pragma once
#include "platform/platform.h"

#pragma pack(push, 1)
struct DialogDescription {
    DWORD style;
    BYTE count;  // always 0: the builder counts the controls itself
    short x;
    short y;
    short width;   // in units of two pixels
    short height;  // in units of two pixels
    const WCHAR* menu;
    const WCHAR* windowClass;
    const WCHAR* title;
    WORD pointSize;  // read only with DS_SETFONT
    const WCHAR* typeface;
};

struct DialogItemDescription {
    int x;  // x, y, width and height in units of two pixels
    int y;
    int width;
    int height;
    int id;
    DWORD style;
    const WCHAR* windowClass;  // null ends a list
    const WCHAR* title;
    BYTE unused;
    BYTE reserved[10];
};
#pragma pack(pop)

constexpr int DialogCount = 4;
constexpr int AboutDialog = 0;
constexpr int EndingDialog = 3;
constexpr std::size_t DialogTemplateBytes = 4096;

extern const DialogDescription DialogDescriptions[DialogCount];
extern const DialogItemDescription* DialogItemLists[DialogCount];

void InitDialogItemLists();
// A fixed, zero-filled block holding the dialog's template; null when it cannot be had.
HGLOBAL BuildDialogTemplate(int number);
