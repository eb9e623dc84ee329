// Where `pintaloo-page import` puts a drawing, and under which title the program will show it: the
// title strip belongs to the page's place (its file name), not to the file's contents.
#pragma once
#include <string>

constexpr int kPageFiles = 26;
// The title of the page in file p00cc.q20, by cc (made from resources/pages/titles.txt).
extern const char* const kPageTitles[kPageFiles];

// The page file an import's second argument names. A page number 1 to 26 (page 26 is p0000.q20)
// means that page of the working folder `pagesFolder` (which ends in a separator); any other
// argument made of digits alone is refused with `error` set, as a slip for a page number; anything
// else is the file itself (./5 writes a file named 5).
std::string PageTarget(const std::string& argument, const std::string& pagesFolder, std::string& error);
// The place of the page file `path` (p0000.q20 to p0025.q20, by name, in any folder), or -1.
int PageFileIndex(const std::string& path);
// The page number a parent counts, 1 to 26, of the file index 0 to 25.
inline int PageNumberOfIndex(int index) { return index == 0 ? kPageFiles : index; }
