/*
 * Gives the command-line tools their POSIX behaviour: arguments and streams pass through
 * untouched, and the working folder is found and filled through the seeding tool's functions.
 */
#include <sys/stat.h>

#include <csignal>
#include <cstdio>

#include "tools/pintaloo-seed/work_folder.h"
#include "tools/tool-system/tool_system.h"

std::vector<std::string> ToolArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void UseUnchangedStreams() {}

void ReportFailedWritesInsteadOfEnding() {
    // With both signals ignored, the write call itself returns an error.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

std::string WorkFolderPages() {
    const std::string work = WorkFolder();
    return work.empty() ? "" : work + "/SaveQZ20/";
}

void SeedWorkFolderWhenMissing() {
    const std::string work = WorkFolder();
    const std::string pristine = PristineFolder();
    struct stat info {};
    // Anything already at SaveQZ20 prevents seeding.
    if (work.empty() || pristine.empty() || ::stat((work + "/SaveQZ20").c_str(), &info) == 0) return;
    SeedWorkFolder(pristine, work, stderr);
}
