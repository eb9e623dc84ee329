// Linux calls the portable core uses that Emscripten's C library lacks; the browser build includes
// this before every file. The page runs one program on one thread, so a check and a rename in turn
// cannot be raced by another writer.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <cstdio>
#else
#include <errno.h>
#include <stdio.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1u
static inline int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    struct stat existing;
    if ((flags & RENAME_NOREPLACE) && fstatat(toDir, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(fromDir, from, toDir, to);
}
#endif
