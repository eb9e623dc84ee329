// The product's entry: the SDL host, the embedded resources, then the program.
#include <cstdio>

#include "platform/resource_table.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_signals.h"
#include "platform/window.h"

namespace platform::core {
void SetResourceTable(const EmbeddedResource* table, std::size_t count);
}

int main(int argc, char** argv) {
    int exitCode = 0;
    platform::sdl::InstallSessionEndSignals();
    {
        platform::sdl::SdlHost host;
        if (!host.Open()) {
            std::fprintf(stderr, "Pintaloo cannot open its window: %s\n", SDL_GetError());
            return 1;
        }
        platform::SetHost(&host);
        platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count);
        exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, argc > 1 ? argv[1] : const_cast<char*>(""), SW_SHOW);
        platform::SetHost(nullptr);
    }
    return exitCode;
}
