// The browser's entry: the page has mounted the working folder and filled it from the store; the
// folder is seeded, then the host, the embedded resources, the page's timer and the program.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "platform/timer/public.h"
#include "platform/resource_table.h"
#include "platform/files/web/public.h"
#include "platform/web/web_host.h"
#include "platform/timer/web/public.h"
#include "platform/window.h"

namespace platform::core {
void SetResourceTable(const EmbeddedResource* table, std::size_t count);
}

namespace {

constexpr const char* kPristineFolder = "/pristine";
constexpr const char* kWorkingFolder = "/pintaloo";

}  // namespace

EM_JS(void, pintaloo_js_ended, (int code), { Module.pintaloo.ended(code); });

int main() {
    if (!platform::web::SeedWorkingFolder(kPristineFolder, kWorkingFolder))
        std::fprintf(stderr, "pintaloo: some pages could not be copied into the working folder\n");
    // The seeded pages go to the store with the first save; until then they are the pristine pages,
    // which the next visit seeds again, so the intro need not wait for the store.
    if (chdir(kWorkingFolder) != 0) std::fprintf(stderr, "pintaloo: no working folder\n");
    int exitCode = 0;
    {
        platform::web::WebHost host;
        platform::SetHost(&host);
        platform::midi::SetTimerService(&platform::web::TheWebTimer());
        platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count);
        exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOW);
        platform::SetHost(nullptr);
    }
    pintaloo_js_ended(exitCode);
    return exitCode;
}
