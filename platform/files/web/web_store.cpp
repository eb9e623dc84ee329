#include "platform/files/web/web_store.h"

#include <emscripten.h>
#include <errno.h>

#include "platform/clock/web/public.h"

// Resolves with 0, or 1 for a full store (a quota error), or 2 for any other failure.
EM_JS(int, pintaloo_js_store_sync, (), {
    return Asyncify.handleSleep(function(wakeUp) {
        Module.pintaloo.syncOut(function(err) {
            if (!err) return wakeUp(0);
            var text = String(err && (err.name || err.message || err));
            console.error("pintaloo: the store refused the working folder: " + text);
            wakeUp(/quota/i.test(text) ? 1 : 2);
        });
    });
});

namespace platform::web {

int StoreWorkingFolder() {
    // The page's session query must return before the page does; the page stores the folder then.
    if (AnsweringSessionQuery()) return 0;
    const SuspendedIn storing(Suspension::Store);
    const int result = pintaloo_js_store_sync();
    return result == 0 ? 0 : result == 1 ? ENOSPC : EIO;
}

}  // namespace platform::web

extern "C" int pintaloo_store_working_folder() { return platform::web::StoreWorkingFolder(); }
