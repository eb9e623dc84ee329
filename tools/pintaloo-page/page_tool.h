// The three commands of pintaloo-page, each returning the tool's exit status and writing its report
// to the given stream.
#pragma once
#include <cstdio>

// A picture over this many pixels is refused before it is decoded: 50 megapixels take 200 MB to
// decode, and a page needs less than half a megapixel.
constexpr long long kMostPicturePixels = 50'000'000;

// One line per file: ok, short (the file lacks pixel bytes the program shows as outline) or refused.
// 0 when every file is ok, 1 otherwise.
int CheckPages(int count, char** files, std::FILE* out);
// A picture as a one-bit page, written beside the target and renamed over it. 0 when written.
int ImportPicture(const char* image, const char* page, std::FILE* err);
// After an import into `page`: the page number and title the program will show it with (the title
// belongs to the file's place), or that a file of another name is shown by no page. Nothing for -.
void SayPageTitle(const char* page, std::FILE* out);
// A page as a PNG in its own colours. 0 when written.
int ExportPage(const char* page, const char* png, std::FILE* err);
