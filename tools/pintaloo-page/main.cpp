// pintaloo-page: checks page files as the program loads them, turns line drawings into pages and
// pages into pictures.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/null/quiet_host.h"
#include "tools/pintaloo-page/page_history_commands.h"
#include "tools/pintaloo-page/page_place.h"
#include "tools/pintaloo-page/page_tool.h"
#include "tools/tool-system/tool_language.h"
#include "tools/tool-system/tool_system.h"

namespace {

// Status 2 stands for a wrong command line; Import gives the same for a page argument it cannot
// use.
int Usage() {
    std::fputs(Tr("usage: pintaloo-page check FILE...\n"
                  "       pintaloo-page import IMAGE OUT|1-26\n"
                  "       pintaloo-page export PAGE OUT.png\n"
                  "       pintaloo-page history PAGE\n"
                  "       pintaloo-page restore PAGE N\n"),
               stderr);
    return 2;
}

// The second argument may be a page number of the working folder; the title it will show is said.
int Import(const char* image, const char* argument) {
    std::string error;
    const std::string page = PageTarget(argument, WorkFolderPages(), error);
    // The error text is the sign of failure: page is used only while it is empty.
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argument, error.c_str());
        return 2;
    }
    const int result = ImportPicture(image, page.c_str(), stderr);
    // The title is read from the page just written, so it is said only after an import that
    // returned 0.
    if (result == 0) SayPageTitle(page.c_str(), stdout);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    UseUnchangedStreams();
    UseProgramCatalogues();
    ReportFailedWritesInsteadOfEnding();
    std::vector<std::string> arguments = ToolArguments(argc, argv);
    if (arguments.size() < 2) return Usage();
    // Comes after the argument count test, so a call without a command prints the usage and leaves
    // the work folder alone.
    SeedWorkFolderWhenMissing();
    platform::headless::QuietHost host;
    platform::SetHost(&host);
    // These pointers lead into the strings of arguments, which must neither change nor go away
    // before the command has returned. The copy is needed because the commands are given char
    // pointers.
    std::vector<char*> args;
    for (std::string& argument : arguments) args.push_back(argument.data());
    const int count = static_cast<int>(args.size());
    // args[0] is the program's name and args[1] the command, so "check A B" has a count of 4 and
    // CheckPages gets 2 files, starting at args + 2.
    const std::string command = args[1];
    int result = 2;
    // The branches store their status instead of returning, so each command reaches the line that
    // takes the host back before it is destroyed. A known command with the wrong number of
    // arguments ends in Usage.
    if (command == "check" && count >= 3)
        result = CheckPages(count - 2, args.data() + 2, stdout);
    else if (command == "import" && count == 4)
        result = Import(args[2], args[3]);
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
