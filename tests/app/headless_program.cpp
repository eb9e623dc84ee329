// The program on the headless host with nothing driving it: a second start finds the first and ends,
// and a signal that ends the session ends it as it ends the product.
#include "platform/clock/session_end.h"
#include "platform/headless/headless_host.h"
#include "platform/resource_table.h"
#include "platform/window.h"

namespace platform::core {
void SetResourceTable(const EmbeddedResource* table, std::size_t count);
}

int main() {
    platform::core::InstallSessionEndSignals();
    platform::headless::HeadlessHost host;
    // Idle waits with a timeout pass at once, so nothing here waits for a test to move the clock.
    host.SetAutoAdvance(true);
    platform::SetHost(&host);
    platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count);
    int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOW);
    platform::SetHost(nullptr);
    return exitCode;
}
