// The program's module, whose resources start-up and the screens load, and the texts of its string
// table.
#pragma once
#include "platform/platform.h"

// Set by WinMain before anything else runs.
extern HINSTANCE ProgramInstance;

// Loads a string-table text into one of two 512-byte slots (0 or 1) and returns the slot.
const char* LoadText(WORD id, int slot);
