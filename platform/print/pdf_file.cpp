/*
 * Saves a finished PDF under a name not yet taken in the pictures folder. PicturesFolder picks the
 * place from the environment or the account's home, and SaveNewPdf tries numbered names until one
 * can be created, then writes the bytes. Failures come back as an empty string, with errno
 * translated into a Windows-style last error.
 */
#include "platform/print/pdf_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/error.h"

namespace platform::print {
namespace {

// Enough for a child printing every second of a long afternoon.
constexpr int kMaxAttempts = 1000;

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // A relative HOME would depend on the working directory, so it is passed over for the account
    // database.
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from where it stopped; a
        // signal that interrupts it merely repeats the call.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

DWORD ErrorFor(int error) {
    switch (error) {
        case EACCES: case EPERM: case EROFS: return ERROR_ACCESS_DENIED;
        case ENOSPC: case EDQUOT: return ERROR_DISK_FULL;
        case ENOENT: case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EEXIST: return ERROR_FILE_EXISTS;
        default: return ERROR_WRITE_FAULT;
    }
}

}  // namespace

std::string PicturesFolder() {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures != nullptr && pictures[0] == '/') return pictures;
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/Pictures";
}

std::string PdfFileName(const std::tm& when, int attempt) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &when);
    std::string name = std::string("Pintaloo ") + stamp;
    if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
    return name + ".pdf";
}

std::string SaveNewPdf(const std::string& folder, const std::string& pdf, std::time_t now) {
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return "";
    }
    std::error_code ignored;
    // The result is not needed: if the folder could not be made, the open below fails and reports
    // the reason.
    std::filesystem::create_directories(folder, ignored);
    std::tm when{};
    localtime_r(&now, &when);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::string path = folder + "/" + PdfFileName(when, attempt);
        // O_EXCL: a file of that name, or a link planted there, is left alone and the next name tried.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name moves on to the next number; any other error would recur, so it ends
        // the search.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            SetLastError(ErrorFor(errno));
            return "";
        }
        const bool written = WriteAll(fd, pdf);
        // Saved at once because close may overwrite errno.
        const int writeError = errno;
        // close comes first in the condition so the descriptor is released even after a failed
        // write. Its own result counts too, as some file systems report write errors only then.
        if (close(fd) != 0 || !written) {
            SetLastError(ErrorFor(written ? errno : writeError));
            // Removes the partial file so that no broken PDF stays under a valid name.
            unlink(path.c_str());
            return "";
        }
        return path;
    }
    // Reached only when all kMaxAttempts names for this second were taken.
    SetLastError(ERROR_FILE_EXISTS);
    return "";
}

}  // namespace platform::print
