// The undo history of the page on screen: read with the page, written whenever the page is saved,
// added to by every fill and Clear that changed something, walked by the undo and redo keys.
#pragma once
#include <vector>

#include "pages/page_history.h"
#include "platform/platform.h"

// The history of the page on screen.
PageHistory& CurrentPageHistory();
// The page's pixels as they are now, to record a change against once it is made.
std::vector<BYTE> PagePixelsNow();
// Adds the change from before to the page on screen as it is now.
void RecordPageChange(ChangeKind kind, const std::vector<BYTE>& before);
// Reads the history of the page just loaded from path.
void LoadHistoryOfPage(const char* path);
// Writes the history beside the page file at path, just saved; a failure is logged.
void SaveHistoryOfPage(const char* path);

// Takes back the page's last change, or does the last change taken back again: the page shown at
// once, with a click. Nothing to take back or do again: nothing happens.
int OnUndo(HWND window);
int OnRedo(HWND window);
