// pintaloo-page: checks page files as the program loads them, turns line drawings into pages and
// pages into pictures.
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "platform/headless/headless_host.h"
#include "tools/pintaloo-page/page_tool.h"
#include "tools/pintaloo-seed/work_folder.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pintaloo-page check FILE...\n"
                 "       pintaloo-page import IMAGE OUT\n"
                 "       pintaloo-page export PAGE OUT.png\n");
    return 2;
}

// A parent may put a page into the working folder before the program's first start.
void SeedWhenMissing() {
    const std::string work = WorkFolder();
    const std::string pristine = PristineFolder();
    struct stat info {};
    if (work.empty() || pristine.empty() || ::stat((work + "/SaveQZ20").c_str(), &info) == 0) return;
    SeedWorkFolder(pristine, work, stderr);
}

}  // namespace

int main(int argc, char** argv) {
    // Over the file-size limit a write fails as on a full disk, reported, instead of killing the tool
    // with a partial file left.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    if (argc < 2) return Usage();
    SeedWhenMissing();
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
