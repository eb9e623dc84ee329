/*
 * Keeps up to two loaded texts at once; each load overwrites its slot's previous one.
 */
#include "screen/string_table.h"

namespace {
char TextSlots[2][512];
}

HINSTANCE ProgramInstance = nullptr;

const char* LoadText(WORD id, int slot) {
    char* text = TextSlots[slot & 1];
    text[0] = 0;
    LoadStringA(ProgramInstance, id, text, 511);
    return text;
}
