// A page's history in its file beside the page: SaveQZ20/p0007.q20 keeps it in
// SaveQZ20/.history/p0007.undo, written with the same atomic replace as the page. The page file
// itself never changes for it.
#pragma once
#include <string>

#include "pages/page_history.h"

// The history file of a page file (either kind of separator): the page's folder, ".history", and
// the page's name with ".undo" for its extension.
std::string HistoryPathFor(const std::string& pagePath);
// The folder that holds the history files of the pages in the folder of pagePath.
std::string HistoryFolderFor(const std::string& pagePath);

// The history kept for the page at pagePath, whose pixels (count of them) are loaded now. A history
// that is missing, damaged, of another page size, or saved with other pixels than these (the page
// was replaced from outside, or deleted and seeded again) gives a new, empty history, with the
// reason in why and in a log line; the page is never touched.
PageHistory LoadHistoryFor(const char* pagePath, const BYTE* pixels, std::size_t count, std::string* why = nullptr);
// Writes the history beside the page, with the hash of the page's pixels as they are now (the
// pixels the page file was just written with). 1 when written; 0 with the last error, the old
// history file unchanged.
int SaveHistoryFor(const char* pagePath, const PageHistory& history, const BYTE* pixels);
