#include "platform/core/host.h"

#include <cassert>
#include <mutex>

namespace platform {
namespace {
Host* installedHost = nullptr;
// Taken by SetHost and WakeHost only: a thread that wakes the window thread never reaches a host
// that is being replaced or destroyed.
std::mutex installLock;
}  // namespace

void SetHost(Host* host) {
    std::lock_guard<std::mutex> hold(installLock);
    installedHost = host;
}

Host& CurrentHost() {
    assert(installedHost && "no host installed");
    return *installedHost;
}

namespace core {
Host* HostOrNull() { return installedHost; }

void WakeHost() {
    std::lock_guard<std::mutex> hold(installLock);
    if (installedHost) installedHost->Wake();
}
}  // namespace core

}  // namespace platform
