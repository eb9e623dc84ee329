// The user's paper in the browser. The browser has no paper setting a page can read: the sheet is
// Letter where the browser's language is that of a Letter country, else A4.
#include <emscripten.h>

#include "platform/print/paper.h"

EM_JS(int, pintaloo_js_letter_paper, (), {
    return /^(en-(US|CA|PH)|es-(US|MX|CO|VE|CL)|fr-CA)$/.test(navigator.language || "") ? 1 : 0;
});

namespace platform::print {

Paper LocalePaper() { return pintaloo_js_letter_paper() ? kLetter : kA4; }

}  // namespace platform::print
