// The file a fuzz target writes each input to: one per process, in TMPDIR (or /tmp), removed when
// the run ends.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>

class ScratchFile {
public:
    explicit ScratchFile(const char* suffix) {
        const char* base = std::getenv("TMPDIR");
        path_ = std::string(base && *base ? base : "/tmp") + "/pintaloo-fuzz-" + std::to_string(getpid()) + suffix;
    }
    ~ScratchFile() { unlink(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
