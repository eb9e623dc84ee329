// The browser's store under the working folder: the page mounts IndexedDB there (IDBFS) and fills
// the folder from it before the program starts; this writes the folder back.
#pragma once

namespace platform::web {

// Writes every change in the working folder to the store and waits for it (the page keeps running
// meanwhile). 0 when the store has it all, else an errno value: ENOSPC when the site's storage is full.
int StoreWorkingFolder();

}  // namespace platform::web
