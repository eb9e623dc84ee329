// The product's entry: the SDL host, the embedded resources, then the program. The host opens the
// display only when the program creates its window, after the single-instance check.
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/resources/public.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_signals.h"
#include "platform/window.h"

int main(int argc, char** argv) {
    // A peer that went away (the single-instance channel, a library's pipe) must not end the session
    // and a file-size limit must fail a write as a full disk does, not kill the program mid-save.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    int exitCode = 0;
    platform::sdl::InstallSessionEndSignals();
    {
        platform::sdl::SdlHost host;
        platform::SetHost(&host);
        platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count);
        // The program takes its options as one command line, the words separated by spaces.
        std::string commandLine;
        for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
        exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOW);
        platform::SetHost(nullptr);
        if (host.DisplayFailed()) {
            std::fprintf(stderr, "Pintaloo cannot open its window: %s\n", host.DisplayError().c_str());
            exitCode = 1;
        }
    }
    return exitCode;
}
