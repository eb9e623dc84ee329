#include "tools/pintaloo-seed/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A folder and its missing parents; those made here are the user's alone.
bool MakeFolders(const std::string& path, std::string& why) {
    if (IsFolder(path)) return true;
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), why)) return false;
    if (::mkdir(path.c_str(), 0700) != 0 && !(errno == EEXIST && IsFolder(path))) {
        why = path + ": " + std::strerror(errno == EEXIST ? ENOTDIR : errno);
        return false;
    }
    return true;
}

// The pristine pages, by name, in order.
std::vector<std::string> PageNames(const std::string& pristine) {
    std::vector<std::string> names;
    DIR* folder = ::opendir((pristine + "/SaveQZ20").c_str());
    if (folder == nullptr) return names;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() > 5 && name[0] == 'p' && name.compare(name.size() - 4, 4, ".q20") == 0) names.push_back(name);
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadWhole(const std::string& path, std::string& bytes, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = path + ": " + (fd < 0 ? std::strerror(errno) : "not a regular file");
        if (fd >= 0) ::close(fd);
        return false;
    }
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// The bytes as a new file at target, unless something is there by the time it is renamed.
bool PlaceNew(const std::string& target, const std::string& bytes, std::string& why) {
    std::string temporary;
    const HFILE file = platform::CreateTemporaryBeside(target.c_str(), temporary);
    if (file == HFILE_ERROR) {
        why = target + ": " + std::strerror(errno);
        return false;
    }
    const bool written = _hwrite(file, bytes.data(), static_cast<long>(bytes.size())) == static_cast<long>(bytes.size()) &&
                         _commit(file) == 0;
    const int error = errno;
    const bool closed = _lclose(file) == 0;
    // No replacing: a page that appeared meanwhile (a running copy's save) is the child's.
    if (written && closed && MoveFileExA(temporary.c_str(), target.c_str(), 0)) return true;
    const bool taken = written && closed && Exists(target);
    DeleteFileA(temporary.c_str());
    if (taken) return true;
    why = target + ": " + std::strerror(written ? errno : error);
    return false;
}

std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    std::string exe(path, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/'));
}

}  // namespace

std::string WorkFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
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
    for (const std::string& candidate : {here + "/data", here + "/../lib/pintaloo/data"}) {
        if (IsFolder(candidate + "/SaveQZ20")) return candidate;
    }
    return "";
}

bool WorkFolderComplete(const std::string& pristine, const std::string& work) {
    for (const std::string& name : PageNames(pristine)) {
        if (!Exists(work + "/SaveQZ20/" + name)) return false;
    }
    return !Exists(pristine + "/zirko20.mid") || Exists(work + "/zirko20.mid");
}

int SeedWorkFolder(const std::string& pristine, const std::string& work, std::FILE* err) {
    std::string why;
    if (work.empty()) {
        std::fprintf(err, "pintaloo: no working folder: neither XDG_DATA_HOME nor HOME is set\n");
        return 1;
    }
    if (!MakeFolders(work + "/SaveQZ20", why)) {
        std::fprintf(err, "pintaloo: %s\n", why.c_str());
        return 1;
    }
    // What an earlier seeding cut short left; a link of that name is removed, never followed.
    platform::RemoveStaleTemporaries((work + "/SaveQZ20").c_str());
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : PageNames(pristine))
        files.emplace_back(pristine + "/SaveQZ20/" + name, work + "/SaveQZ20/" + name);
    if (Exists(pristine + "/zirko20.mid")) files.emplace_back(pristine + "/zirko20.mid", work + "/zirko20.mid");
    int result = 0;
    for (const auto& [from, to] : files) {
        if (Exists(to)) continue;
        std::string bytes;
        if (!ReadWhole(from, bytes, why) || !PlaceNew(to, bytes, why)) {
            std::fprintf(err, "pintaloo: not seeded: %s\n", why.c_str());
            result = 1;
        }
    }
    return result;
}
