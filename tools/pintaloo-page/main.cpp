// pintaloo-page: checks page files as the program loads them, turns line drawings into pages and
// pages into pictures.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/null/quiet_host.h"
#include "tools/pintaloo-page/page_history_commands.h"
#include "tools/pintaloo-page/page_tool.h"
#include "tools/tool-system/tool_system.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pintaloo-page check FILE...\n"
                 "       pintaloo-page import IMAGE OUT\n"
                 "       pintaloo-page export PAGE OUT.png\n"
                 "       pintaloo-page history PAGE\n"
                 "       pintaloo-page restore PAGE N\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    UseUnchangedStreams();
    ReportFailedWritesInsteadOfEnding();
    std::vector<std::string> arguments = ToolArguments(argc, argv);
    if (arguments.size() < 2) return Usage();
    SeedWorkFolderWhenMissing();
    platform::headless::QuietHost host;
    platform::SetHost(&host);
    std::vector<char*> args;
    for (std::string& argument : arguments) args.push_back(argument.data());
    const int count = static_cast<int>(args.size());
    const std::string command = args[1];
    int result = 2;
    if (command == "check" && count >= 3)
        result = CheckPages(count - 2, args.data() + 2, stdout);
    else if (command == "import" && count == 4)
        result = ImportPicture(args[2], args[3], stderr);
    else if (command == "export" && count == 4)
        result = ExportPage(args[2], args[3], stderr);
    else if (command == "history" && count == 3)
        result = ListPageHistory(args[2], stdout, stderr);
    else if (command == "restore" && count == 4)
        result = RestorePageVersion(args[2], args[3], stdout, stderr);
    else
        result = Usage();
    platform::SetHost(nullptr);
    return result;
}
