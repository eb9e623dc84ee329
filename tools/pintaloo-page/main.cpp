// pintaloo-page: checks page files as the program loads them, turns line drawings into pages and
// pages into pictures.
#include <cstdio>
#include <string>

#include "platform/headless/headless_host.h"
#include "tools/pintaloo-page/page_tool.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pintaloo-page check FILE...\n"
                 "       pintaloo-page import IMAGE OUT\n"
                 "       pintaloo-page export PAGE OUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    platform::headless::HeadlessHost host;
    platform::SetHost(&host);
    const std::string command = argv[1];
    int result = 2;
    if (command == "check" && argc >= 3)
        result = CheckPages(argc - 2, argv + 2, stdout);
    else if (command == "import" && argc == 4)
        result = ImportPicture(argv[2], argv[3], stderr);
    else if (command == "export" && argc == 4)
        result = ExportPage(argv[2], argv[3], stderr);
    else
        result = Usage();
    platform::SetHost(nullptr);
    return result;
}
