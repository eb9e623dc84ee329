/*
 * Holds one pending flag and the tick of the latest change, so that a timer tick writes the page
 * only once changes have paused.
 */
#include "app/page_autosave.h"

#include "app/page_sequence.h"

namespace {

bool ChangePending = false;
DWORD ChangedAt = 0;

}  // namespace

void NotePageChanged() {
    ChangePending = true;
    ChangedAt = GetTickCount();
}

void NotePageSaved() { ChangePending = false; }

void SaveChangedPageWhenDue() {
    // The unsigned subtraction stays right when the tick count wraps to zero.
    if (!ChangePending || GetTickCount() - ChangedAt < kAutosaveDelayMs) return;
    SaveCurrentPage();  // clears the pending change, whatever the result
}

void ResetPageAutosave() { ChangePending = false; }
