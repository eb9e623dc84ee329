#include "platform/print/pdf_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "platform/print/posix/fd_writes.h"

namespace platform::print {
namespace {

// Enough for a child printing every second of a long afternoon.
constexpr int kMaxAttempts = 1000;

// A HOME that is not an absolute path is passed over for the account's own entry; the result is
// empty when neither gives a folder.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

DWORD ErrorFor(int error) {
    switch (error) {
        case EACCES: case EPERM: case EROFS: return ERROR_ACCESS_DENIED;
        case ENOSPC: case EDQUOT: case EFBIG: return ERROR_DISK_FULL;
        case ENOENT: case ENOTDIR: case ELOOP: return ERROR_PATH_NOT_FOUND;
        case EEXIST: return ERROR_FILE_EXISTS;
        default: return ERROR_WRITE_FAULT;
    }
}

}  // namespace

// A relative XDG_PICTURES_DIR is ignored. An empty result means no home was found, and SaveNewPdf
// turns it down.
std::string PicturesFolder() {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures != nullptr && pictures[0] == '/') return pictures;
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/Pictures";
}

// Where the walk down to a folder stands when it stops: the path opened so far, and the part that
// stopped it.
struct Walked {
    int fd = -1;       // the folder, or -1 with errno set (ELOOP: `at` is a link)
    std::string at;    // the path of the part reached last
};

// Opens folder part by part with O_NOFOLLOW, so a link anywhere below the home (or below the root,
// for a folder outside the home) is refused, not only a link at the end; the home itself is taken as
// it is, since the system may reach it through a link. Missing parts are made (0700) when `make`.
Walked OpenUnfollowed(const std::string& folder, bool make) {
    Walked walked;
    const std::string home = HomeFolder();
    std::string rest = folder;
    if (!home.empty() && home != "/" && (folder == home || folder.rfind(home + "/", 0) == 0)) {
        walked.at = home;
        rest = folder.substr(home.size());
    } else {
        walked.at = "";
    }
    int fd = open(walked.at.empty() ? "/" : walked.at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t from = 0;
    while (fd >= 0 && from < rest.size()) {
        const std::size_t slash = rest.find('/', from);
        const std::size_t to = slash == std::string::npos ? rest.size() : slash;
        const std::string part = rest.substr(from, to - from);
        from = to + 1;
        if (part.empty() || part == ".") continue;
        walked.at += "/" + part;
        int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && make) {
            if (mkdirat(fd, part.c_str(), 0700) == 0 || errno == EEXIST)
                next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            const int error = errno;
            struct stat info {};
            const bool link = fstatat(fd, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
            close(fd);
            errno = link ? ELOOP : error;
            return walked;
        }
        close(fd);
        fd = next;
    }
    if (walked.at.empty()) walked.at = "/";
    walked.fd = fd;
    return walked;
}

// The folder itself, never through a link, and only when it is the running user's own: a pictures
// folder that points at a system folder must not let a run as root write there. -1 with errno set
// (ELOOP for a link, EPERM for another's folder).
int OpenOwnFolder(const std::string& folder) {
    const int fd = OpenUnfollowed(folder, true).fd;
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_uid != geteuid()) {
        close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

std::string SaveNewPdf(const std::string& folder, const std::string& pdf, std::time_t now) {
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return "";
    }
    const int folderFd = OpenOwnFolder(folder);
    if (folderFd < 0) {
        SetLastError(ErrorFor(errno));
        return "";
    }
    std::tm when{};
    localtime_r(&now, &when);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::string name = PdfFileName(when, attempt);
        // O_EXCL: a file of that name, or a link planted there, is left alone and the next name tried.
        const int fd = openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            SetLastError(ErrorFor(errno));
            close(folderFd);
            return "";
        }
        const bool written = WriteAll(fd, pdf);
        const int writeError = errno;
        if (close(fd) != 0 || !written) {
            SetLastError(ErrorFor(written ? errno : writeError));
            unlinkat(folderFd, name.c_str(), 0);
            close(folderFd);
            return "";
        }
        close(folderFd);
        return folder + "/" + name;
    }
    close(folderFd);
    SetLastError(ERROR_FILE_EXISTS);
    return "";
}

std::string PdfFolderRefusal(const std::string& folder, SayText say) {
    if (folder.empty()) return "";
    const Walked walked = OpenUnfollowed(folder, false);
    if (walked.fd < 0) {
        if (errno == ELOOP)
            return FillIn(say(TrNoop("%s is a link; PDF files are saved only in a real folder of your own")), {walked.at});
        if (errno == ENOTDIR) return FillIn(say(TrNoop("%s is not a folder")), {walked.at});
        return "";
    }
    struct stat info {};
    const bool own = fstat(walked.fd, &info) == 0 && info.st_uid == geteuid();
    close(walked.fd);
    if (!own)
        return FillIn(say(TrNoop("%s belongs to another account; PDF files are saved only in a folder of your own")),
                      {folder});
    return "";
}

}  // namespace platform::print
