/*
 * Hands what root creates to the owner of the folder it lies in, and words messages for a person
 * about files that will not open. GiveToFolderOwner looks up the parent folder by path but changes
 * the owner through the descriptor its caller already holds. SystemWhyUnopenable tries the open
 * itself and turns the error into text, while SystemHomeNotice covers root running with another
 * user's HOME. Both take account names from UserName, and an empty string from either means there
 * is nothing to say.
 */
#include "platform/files/posix/posix_owners.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/system_files.h"

namespace platform::core {
namespace {

// Works on the text alone: "a.txt" gives ".", "/a.txt" gives "/", and "/home/x/a.txt" gives
// "/home/x".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// getpwuid returns storage that a later call may overwrite, so the name is copied into a string at
// once. An account without an entry appears as "user 1234".
std::string UserName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "user " + std::to_string(uid);
}

}  // namespace

void GiveToFolderOwner(int fd, const std::string& path) {
    if (::geteuid() != 0) return;
    struct stat folder {};
    // A folder owned by root needs no change, since what root makes there already has the right
    // owner.
    if (::stat(FolderOf(path).c_str(), &folder) != 0 || folder.st_uid == 0) return;
    if (::fchown(fd, folder.st_uid, folder.st_gid) != 0) {
        // Left as it is: the file still works for this run, and the start said whose home this is.
    }
}

std::string SystemWhyUnopenable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
    // O_NONBLOCK keeps the open from waiting should a pipe have replaced the file since the stat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return "";
    }
    // Saved now because getcwd below may overwrite errno.
    const int error = errno;
    std::string shown = path;
    char cwd[PATH_MAX];
    // The suggested command should work from any folder, so a relative path is made absolute:
    // "./a.txt" in /home/x becomes "/home/x/a.txt". If getcwd fails, the path is shown as given.
    if (path[0] != '/' && ::getcwd(cwd, sizeof cwd) != nullptr)
        shown = std::string(cwd) + "/" + (path.compare(0, 2, "./") == 0 ? path.substr(2) : path);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    if (error == EACCES && info.st_uid != ::geteuid()) {
        const std::string owner = UserName(info.st_uid);
        return "belongs to " + owner + " (mode " + mode + ") and this user may not open it; to give it back: sudo chown " +
               UserName(::geteuid()) + " '" + shown + "'";
    }
    if (error == EACCES)
        return std::string("may not be read (mode ") + mode + "); to let it be read again: chmod u+rw '" + shown + "'";
    return std::string("cannot be opened: ") + std::strerror(error);
}

std::string SystemHomeNotice() {
    const char* home = std::getenv("HOME");
    struct stat info {};
    if (::geteuid() != 0 || home == nullptr || home[0] != '/' || ::stat(home, &info) != 0 || info.st_uid == 0) return "";
    const std::string owner = UserName(info.st_uid);
    return "running as root with the home folder of " + owner + " (HOME=" + home + "); the files made in " + owner +
           "'s folders now are given to " + owner + ", who can go on using them";
}

}  // namespace platform::core
