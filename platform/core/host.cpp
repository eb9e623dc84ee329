#include "platform/core/host.h"

#include <atomic>
#include <cassert>
#include <mutex>

namespace platform {
namespace {
// Read without the lock by the window thread and the layer's own lookups; atomic so that a host
// installed on one thread is seen whole on another.
std::atomic<Host*> installedHost{nullptr};
// Taken by SetHost and WakeHost only: a thread that wakes the window thread never reaches a host
// that is being replaced or destroyed.
std::mutex installLock;
}  // namespace

void SetHost(Host* host) {
    std::lock_guard<std::mutex> hold(installLock);
    installedHost.store(host);
}

Host& CurrentHost() {
    Host* host = installedHost.load();
    assert(host && "no host installed");
    return *host;
}

namespace core {
Host* HostOrNull() { return installedHost.load(); }

void WakeHost() {
    std::lock_guard<std::mutex> hold(installLock);
    if (Host* host = installedHost.load()) host->Wake();
}
}  // namespace core

}  // namespace platform
