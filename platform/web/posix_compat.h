// Linux calls the platform's file service uses that Emscripten's C library lacks; the browser build
// includes this before every file. The page runs one program on one thread, so a check and a rename
// in turn cannot be raced by another writer.
//
// A rename is how a save takes effect (the new file replaces the old one), so in the browser it also
// waits for the site's store to hold the result: a save counts only once a reload would find it. A
// store that refuses (its quota used up) makes the rename fail, and so the save, as a full disk would.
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

#ifdef __cplusplus
extern "C" {
#endif
// 0 when the store holds the working folder, else an errno value (platform/files/web/web_store.cpp).
int pintaloo_store_working_folder(void);
#ifdef __cplusplus
}
#endif

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1u
static inline int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    struct stat existing;
    if ((flags & RENAME_NOREPLACE) && fstatat(toDir, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (renameat(fromDir, from, toDir, to) != 0) return -1;
    const int stored = pintaloo_store_working_folder();
    if (stored != 0) {
        errno = stored;
        return -1;
    }
    return 0;
}
#endif
