// The page history's commands of pintaloo-page: the versions of a page its history keeps, and one
// of them brought back. Each returns the tool's exit status.
#pragma once
#include <cstdio>

// One line per kept version, oldest first, numbered from 0, with the time it was made and the page
// now marked. 0 when listed (a page without a history has the one version it shows).
int ListPageHistory(const char* page, std::FILE* out, std::FILE* err);
// Makes version N of the list the page, saved with its history (whose later versions stay, so
// the child's Ctrl+Y, or another restore, goes forward again). Refused while Pintaloo runs. 0 when
// the page holds that version.
int RestorePageVersion(const char* page, const char* version, std::FILE* out, std::FILE* err);
