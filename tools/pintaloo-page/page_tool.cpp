#include "tools/pintaloo-page/page_tool.h"

#include <string>
#include <vector>

#include "pages/load_pages.h"
#include "platform/language.h"
#include "tools/pintaloo-page/line_art.h"
#include "tools/pintaloo-page/page_image_files.h"
#include "tools/pintaloo-page/page_place.h"
#include "tools/pintaloo-page/path_kind.h"

namespace {

// Taken off on both sides, so the picture's box is 40 pixels smaller than the page in each
// direction.
constexpr int kMargin = 20;
constexpr int kThreshold = 128;

const char* KindOf(PathKind kind) {
    switch (kind) {
        case PathKind::Folder: return Tr("a folder");
        case PathKind::Pipe: return Tr("a named pipe");
        case PathKind::Socket: return Tr("a socket");
        case PathKind::Device: return Tr("a device");
        case PathKind::Link: return Tr("a link");
        default: return Tr("not a regular file");
    }
}

// Anything but a regular file (or, for an output, a place still free, or - for standard output) is
// refused before it is opened: a named pipe would hold the tool until someone writes to it or reads
// from it, and an output is renamed over, which would replace a link or a device with a file.
bool Refused(const char* path, bool output, std::FILE* err) {
    if (output && IsStandardOutput(path)) return false;
    std::string error;
    const PathKind kind = output ? LookUpOutputPath(path, error) : LookUpPath(path, error);
    if (kind == PathKind::File || (output && kind == PathKind::Missing)) return false;
    if (kind == PathKind::Missing || kind == PathKind::Unreadable)
        std::fprintf(err, "%s: %s\n", path, error.c_str());
    else if (kind == PathKind::Link)
        std::fprintf(err, Tr("%s: refused: a link, not a regular file; name the file itself, or - for standard output\n"),
                     path);
    else
        std::fprintf(err, Tr("%s: refused: %s, not a regular file\n"), path, KindOf(kind));
    return true;
}

}  // namespace

int CheckPages(int count, char** files, std::FILE* out) {
    int bad = 0;
    for (int i = 0; i < count; ++i) {
        // A new object for each file, so no pixels or shortfall carry over from the file before.
        LoadPages pages;
        pages.InitPalette();
        if (!pages.LoadCOL(files[i])) {
            std::fprintf(out, "%s: refused: %s\n", files[i], pages.RefusalReason().c_str());
            ++bad;
        } else if (const PageShortfall& lack = pages.Shortfall(); lack.IsShort()) {
            // The program still shows such a page, with outline where the file ends.
            std::fprintf(out, "%s: short: %zu of %zu pixel bytes missing (%d of %d rows incomplete)\n", files[i],
                         lack.missingBytes, lack.expectedBytes, lack.incompleteRows, lack.rows);
            // A short page loads, yet it counts as bad, so one such file among good ones makes the
            // exit status 1.
            ++bad;
        } else {
            std::fprintf(out, "%s: ok\n", files[i]);
        }
    }
    return bad ? 1 : 0;
}

int ImportPicture(const char* image, const char* page, std::FILE* err) {
    std::vector<std::uint8_t> grey;
    int width = 0;
    int height = 0;
    std::string error;
    if (Refused(image, false, err) || Refused(page, true, err)) return 1;
    // The thickening grows lines by one pixel on each side, so the margin is kept clear of it too.
    if (!ReadPictureGrey(image, LoadPages::kPageWidth - 2 * kMargin, LoadPages::kPageHeight - 2 * kMargin,
                         kMostPicturePixels, grey, width, height, error)) {
        std::fprintf(err, "%s: %s\n", image, error.c_str());
        return 1;
    }
    const LineArt drawing = Threshold(grey, width, height, kThreshold);
    if (!HasPaper(Thicken(drawing))) {
        std::fprintf(err,
                     Tr("%s: refused: no area to colour (the whole picture is darker than middle grey once its lines "
                        "are thickened); use a line drawing on a light background\n"),
                     image);
        return 1;
    }
    if (!WriteOneBitPage(page, Thicken(Place(drawing, LoadPages::kPageWidth, LoadPages::kPageHeight)), error)) {
        std::fprintf(err, Tr("%s: not written, any page there is unchanged: %s\n"), page, error.c_str());
        return 1;
    }
    // Standard output cannot be read back; the same writer's files are checked on every other import.
    if (IsStandardOutput(page)) return 0;
    LoadPages pages;
    pages.InitPalette();
    if (!pages.LoadCOL(page)) {
        std::fprintf(err, Tr("%s: written but refused: %s\n"), page, pages.RefusalReason().c_str());
        return 1;
    }
    return 0;
}

void SayPageTitle(const char* page, std::FILE* out) {
    if (IsStandardOutput(page)) return;
    const int index = PageFileIndex(page);
    if (index >= 0)
        std::fprintf(out, Tr("%s: page %d, shown under its title \"%s\"\n"), page, PageNumberOfIndex(index),
                     Tr(kPageTitles[index]));  // the title strip's, in the language it is shown in
    else
        std::fprintf(out,
                     Tr("%s: written; Pintaloo shows a page only from p0000.q20 to p0025.q20 in its SaveQZ20 "
                        "folder, under the title of that place\n"),
                     page);
}

int ExportPage(const char* pagePath, const char* png, std::FILE* err) {
    if (Refused(pagePath, false, err) || Refused(png, true, err)) return 1;
    LoadPages pages;
    pages.InitPalette();
    if (!pages.LoadCOL(pagePath)) {
        std::fprintf(err, Tr("%s: refused: %s\n"), pagePath, pages.RefusalReason().c_str());
        return 1;
    }
    std::string error;
    if (!WritePagePng(png, pages, error)) {
        std::fprintf(err, "%s: %s\n", png, error.c_str());
        return 1;
    }
    return 0;
}
