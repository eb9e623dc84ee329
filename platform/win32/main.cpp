// The Windows product's entry: per-monitor DPI awareness, the working folder, the Windows host and
// the embedded resources, then the program. The host opens its window only when the program
// creates its own, after the single-instance check.
#include <cstdio>

#include "platform/resource_table.h"
#include "platform/win32/win32_host.h"
#include "platform/files/win32/public.h"
#include "platform/window.h"

namespace platform::core {
void SetResourceTable(const EmbeddedResource* table, std::size_t count);
}

int main(int argc, char** argv) {
    platform::win32::BecomeDpiAware();
    std::string folderError;
    if (!platform::win32::EnterWorkFolder(&folderError))
        std::fprintf(stderr, "Pintaloo works in the current folder: %s\n", folderError.c_str());
    int exitCode = 0;
    {
        platform::win32::Win32Host host;
        platform::SetHost(&host);
        platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count);
        exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, argc > 1 ? argv[1] : const_cast<char*>(""), SW_SHOW);
        platform::SetHost(nullptr);
        if (host.DisplayFailed()) {
            std::fprintf(stderr, "Pintaloo cannot open its window: %s\n", host.DisplayError().c_str());
            exitCode = 1;
        }
    }
    return exitCode;
}
