#include "platform/core/host.h"

#include <cassert>

namespace platform {
namespace {
Host* installedHost = nullptr;
}

void SetHost(Host* host) { installedHost = host; }

Host& CurrentHost() {
    assert(installedHost && "no host installed");
    return *installedHost;
}

namespace core {
Host* HostOrNull() { return installedHost; }
}  // namespace core

}  // namespace platform
