// The page on screen reaches its file within seconds of each change (a fill, a Clear), so a crash,
// a power cut or a killed browser tab costs at most the last moments, not the whole visit to a page.
// The save is the page move's own atomic replace, made on the window thread at the first quiet tick
// after the change has settled: never inside a fill or a wipe, so nothing on screen waits for it.
#pragma once
#include "platform/platform.h"

// How long after a change the page is written: well inside the 2 s the colouring may be at risk,
// long enough that a child's quick run of fills costs one write, not one each.
constexpr DWORD kAutosaveDelayMs = 1000;

// A fill or a Clear changed the page on screen.
void NotePageChanged();
// The page was written (or a save was tried): nothing is pending.
void NotePageSaved();
// At a quiet moment on the colouring screen (timer 1's tick): writes the page once its change has
// settled. A failure is said as any failed save is, once a run; it is not tried again until the next
// change.
void SaveChangedPageWhenDue();
// For tests: forgets a pending change.
void ResetPageAutosave();
