// The language the program speaks, for the browser tests, which compare it with the browser's:
// called directly from the page (Module._pintaloo_program_language), it returns a text that stays.
#include <emscripten.h>

#include "platform/language.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* pintaloo_program_language() { return ProgramLanguage(); }
