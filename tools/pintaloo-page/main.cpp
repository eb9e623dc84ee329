// pintaloo-page: checks page files as the program loads them, turns line drawings into pages and
// pages into pictures.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pages/load_pages.h"
#include "platform/headless/headless_host.h"
#include "tools/pintaloo-page/line_art.h"
#include "tools/pintaloo-page/page_image_files.h"

namespace {

constexpr int kMargin = 20;
constexpr int kThreshold = 128;

int Usage() {
    std::fprintf(stderr,
                 "usage: pintaloo-page check FILE...\n"
                 "       pintaloo-page import IMAGE OUT\n"
                 "       pintaloo-page export PAGE OUT.png\n");
    return 2;
}

int Check(int count, char** files) {
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        LoadPages pages;
        pages.InitPalette();
        if (pages.LoadCOL(files[i])) {
            std::printf("%s: ok\n", files[i]);
        } else {
            std::printf("%s: refused: %s\n", files[i], pages.RefusalReason().c_str());
            ++refused;
        }
    }
    return refused ? 1 : 0;
}

int Import(const char* image, const char* out) {
    std::vector<std::uint8_t> grey;
    int width = 0;
    int height = 0;
    std::string error;
    // The thickening grows lines by one pixel on each side, so the margin is kept clear of it too.
    if (!ReadPictureGrey(image, LoadPages::kPageWidth - 2 * kMargin, LoadPages::kPageHeight - 2 * kMargin, grey, width,
                         height, error)) {
        std::fprintf(stderr, "%s: %s\n", image, error.c_str());
        return 1;
    }
    const LineArt page =
        Thicken(Place(Threshold(grey, width, height, kThreshold), LoadPages::kPageWidth, LoadPages::kPageHeight));
    if (!WriteOneBitPage(out, page, error)) {
        std::fprintf(stderr, "%s: %s\n", out, error.c_str());
        return 1;
    }
    LoadPages pages;
    pages.InitPalette();
    if (!pages.LoadCOL(out)) {
        std::fprintf(stderr, "%s: written but refused: %s\n", out, pages.RefusalReason().c_str());
        return 1;
    }
    return 0;
}

int Export(const char* pagePath, const char* out) {
    LoadPages pages;
    pages.InitPalette();
    if (!pages.LoadCOL(pagePath)) {
        std::fprintf(stderr, "%s: refused: %s\n", pagePath, pages.RefusalReason().c_str());
        return 1;
    }
    std::string error;
    if (!WritePagePng(out, pages, error)) {
        std::fprintf(stderr, "%s: %s\n", out, error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    platform::headless::HeadlessHost host;
    platform::SetHost(&host);
    const std::string command = argv[1];
    int result = 2;
    if (command == "check" && argc >= 3)
        result = Check(argc - 2, argv + 2);
    else if (command == "import" && argc == 4)
        result = Import(argv[2], argv[3]);
    else if (command == "export" && argc == 4)
        result = Export(argv[2], argv[3]);
    else
        result = Usage();
    platform::SetHost(nullptr);
    return result;
}
