/*
 * Sorts a path by its mode bits without opening it, through one shared KindOf whose answer on
 * links depends on whether stat or lstat filled in the data.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "tools/pintaloo-page/path_kind.h"

namespace {

// Reads errno, so it has to be called directly after the stat call. ENOENT alone counts as
// Missing; a denied folder, for example, is Unreadable.
PathKind KindOf(int result, const struct stat& info, std::string& error) {
    if (result != 0) {
        error = std::strerror(errno);
        return errno == ENOENT ? PathKind::Missing : PathKind::Unreadable;
    }
    // Matches only after lstat, since stat reports the link's target.
    if (S_ISLNK(info.st_mode)) return PathKind::Link;
    if (S_ISREG(info.st_mode)) return PathKind::File;
    if (S_ISDIR(info.st_mode)) return PathKind::Folder;
    if (S_ISFIFO(info.st_mode)) return PathKind::Pipe;
    if (S_ISSOCK(info.st_mode)) return PathKind::Socket;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return PathKind::Device;
    return PathKind::Other;
}

}  // namespace

PathKind LookUpPath(const char* path, std::string& error) {
    struct stat info {};
    const int result = ::stat(path, &info);
    return KindOf(result, info, error);
}

PathKind LookUpOutputPath(const char* path, std::string& error) {
    struct stat info {};
    const int result = ::lstat(path, &info);
    return KindOf(result, info, error);
}
