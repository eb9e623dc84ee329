// Entries of folders over POSIX: looking, removing, the current folder; and the process number.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "platform/core/kernel_handles.h"
#include "platform/error.h"
#include "platform/files/posix/posix_errors.h"
#include "platform/files/posix/posix_owners.h"
#include "platform/files/posix/posix_work_folder.h"
#include "platform/files/system_files.h"

namespace platform::core {

// Uses lstat, so a symbolic link comes back as Other, whatever it points to. Any lstat failure
// gives the default Entry, kind Missing and not writable, and sets no last error.
Entry SystemLookUp(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    const EntryKind kind = S_ISREG(info.st_mode) ? EntryKind::File : S_ISDIR(info.st_mode) ? EntryKind::Folder
                                                                                            : EntryKind::Other;
    // Only the owner's write bit counts, whoever runs the process: mode 0644 gives true, 0444
    // gives false.
    return {kind, (info.st_mode & S_IWUSR) != 0};
}

bool SystemRemove(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    FailWithErrno(errno);
    return false;
}

bool SystemCreateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) {
        // The new folder is opened so that its owner is changed through a descriptor; O_NOFOLLOW
        // refuses a link put under the name meanwhile. If this open fails, the folder still exists
        // and the call still succeeds.
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            GiveToFolderOwner(fd, path);
            ::close(fd);
        }
        return true;
    }
    const int error = errno;
    SetLastError(error == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(error));
    return false;
}

void SystemRemoveEntries(const std::string& folder, bool (*wanted)(const std::string& name), unsigned olderThanSeconds) {
    // Entries written at this second or earlier may go. With the clock at 1000 and an age of 60,
    // newest is 940: a file written at 940 is removed, one written at 941 stays.
    const time_t newest = ::time(nullptr) - static_cast<time_t>(olderThanSeconds);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    // From here the stream owns dirFd, and closedir closes it; only when fdopendir fails must it
    // be closed by hand. Until then dirFd also serves the fstatat and unlinkat calls, which ties
    // them to this same folder even if its path is renamed.
    DIR* entries = ::fdopendir(dirFd);
    if (entries == nullptr) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (!wanted(name)) continue;
        struct stat info {};
        // A folder of that name is not ours; a link is removed, never followed.
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode)) continue;
        if (info.st_mtime > newest) continue;  // a save or a seeding under way
        ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::closedir(entries);
}

std::vector<std::string> SystemFileNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) return names;
    while (const dirent* entry = ::readdir(entries)) {
        struct stat info {};
        // Only regular files pass, so links, pipes, "." and ".." drop out. The names keep the
        // order readdir gives, which is not sorted.
        if (::fstatat(::dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    return names;
}

bool SystemCurrentFolder(std::string& folder) {
    std::string cwd(PATH_MAX, '\0');
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        // Removed from under the program: its name is still what a parent needs to hear.
        const int error = errno;
        // getcwd reports ENOENT when the current folder has been removed. The call then succeeds
        // with the remembered name, so a true result does not prove that the folder exists. On
        // failure the caller's string is left unchanged.
        if (error == ENOENT && HeldWorkFolderName(folder)) return true;
        FailWithErrno(error);
        return false;
    }
    // Cuts the PATH_MAX buffer at the terminator getcwd wrote; otherwise the string would carry
    // trailing null characters.
    cwd.resize(std::strlen(cwd.c_str()));
    folder = cwd;
    return true;
}

unsigned SystemProcessNumber() { return static_cast<unsigned>(::getpid()); }

}  // namespace platform::core
