#include "platform/files/web/web_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace platform::web {
namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Beside the target and renamed into place, so a copy cut short never leaves half a page.
bool CopyFile(const std::string& from, const std::string& to) {
    const std::string partial = to + ".seeding";
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n > 0 && std::fwrite(buffer.data(), 1, n, out) != n) ok = false;
        if (n < buffer.size()) break;
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    ok = ok && std::rename(partial.c_str(), to.c_str()) == 0;
    if (!ok) unlink(partial.c_str());
    return ok;
}

bool SeedFolder(const std::string& from, const std::string& to, int depth) {
    if (!IsFolder(to) && mkdir(to.c_str(), 0755) != 0) return false;
    DIR* dir = opendir(from.c_str());
    if (!dir) return false;
    bool ok = true;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string source = from + "/" + name;
        const std::string target = to + "/" + name;
        if (IsFolder(source)) {
            if (depth > 0) ok = SeedFolder(source, target, depth - 1) && ok;
        } else if (!Exists(target)) {
            ok = CopyFile(source, target) && ok;
        }
    }
    closedir(dir);
    return ok;
}

}  // namespace

bool SeedWorkingFolder(const std::string& pristine, const std::string& work) { return SeedFolder(pristine, work, 1); }

}  // namespace platform::web
