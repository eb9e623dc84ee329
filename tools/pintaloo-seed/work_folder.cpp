/*
 * Locates the two folders that seeding works between and hands the copying itself to the platform
 * layer. The working folder comes from the environment or the password database, the pristine one
 * from where the executable lies. Both lookups answer "" when they find nothing: SeedWorkFolder
 * reports an empty working folder itself, while an empty pristine one is for the caller to catch
 * first.
 */
#include "tools/pintaloo-seed/work_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/files.h"
#include "platform/language.h"

namespace {

// stat follows links, so a link to a folder counts as one.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ExecutableFolder() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    std::string exe(path, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/'));
}

}  // namespace

std::string WorkFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored, so the result never depends on the current
    // directory.
    if (data != nullptr && data[0] == '/') return std::string(data) + "/pintaloo";
    const char* home = std::getenv("HOME");
    std::string base = home != nullptr && home[0] == '/' ? home : "";
    if (base.empty()) {
        const passwd* entry = ::getpwuid(::getuid());
        if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') base = entry->pw_dir;
    }
    return base.empty() ? "" : base + "/.local/share/pintaloo";
}

std::string PristineFolder() {
    const std::string here = ExecutableFolder();
    if (here.empty()) return "";
    // A candidate counts only if it holds SaveQZ20; a tool in /usr/bin thus gets past
    // /usr/bin/data to /usr/bin/../lib/pintaloo/data.
    for (const std::string& candidate : {here + "/data", here + "/../lib/pintaloo/data"}) {
        if (IsFolder(candidate + "/SaveQZ20")) return candidate;
    }
    return "";
}

bool WorkFolderComplete(const std::string& pristine, const std::string& work) {
    return platform::WorkFolderComplete(pristine, work);
}

int SeedWorkFolder(const std::string& pristine, const std::string& work, std::FILE* err) {
    if (work.empty()) {
        std::fputs(Tr("pintaloo: no working folder: neither XDG_DATA_HOME nor HOME is set\n"), err);
        return 1;
    }
    // Nothing is cleared here: a running copy may be writing its temporaries beside the pages, and
    // only that copy, holding the single-instance guard, removes the stale ones.
    const platform::WorkFolderSeeding seeding = platform::SeedWorkFolder(pristine, work);
    for (const std::string& failure : seeding.failures) std::fprintf(err, Tr("pintaloo: not seeded: %s\n"), failure.c_str());
    return seeding.failures.empty() ? 0 : 1;
}
