// A host whose clock stands where the test puts it; nothing else of the host is used by the log.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/null/quiet_host.h"

class ClockHost : public platform::headless::QuietHost {
public:
    ClockHost() { platform::SetHost(this); }
    ~ClockHost() override { platform::SetHost(nullptr); }
};

// Each test writes its log.txt in a fresh folder of its own.
inline std::string EnterFreshFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string path = std::string(base && *base ? base : "/tmp") + "/pintaloo-log-XXXXXX";
    if (!mkdtemp(path.data()) || chdir(path.c_str()) != 0) std::abort();
    return path;
}
