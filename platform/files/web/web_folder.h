// The working folder in the browser: the site's store (IndexedDB, mounted by the page before the
// program starts) holds the children's pages; a page or song missing there is copied in from the
// pristine data the site ships, never over one already there.
#pragma once
#include <string>

namespace platform::web {

// Copies each pristine page and the song that work lacks (platform::SeedWorkFolder). False when a
// copy failed.
bool SeedWorkingFolder(const std::string& pristine, const std::string& work);

}  // namespace platform::web
