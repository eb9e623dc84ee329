// Emscripten library functions the browser build replaces.
mergeInto(LibraryManager.library, {
  // fsync: the data is in the page's memory file system at once, and a save is stored at its rename
  // (platform/web/posix_compat.h), which waits for the store. Emscripten's own fsync would store the
  // whole folder there and then, and wait for it: a second wait per save, and one that the page's
  // session query (web_session.cpp), which must not wait, cannot skip.
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function(fd) {
    try {
      SYSCALLS.getStreamFromFD(fd);
      return 0;
    } catch (e) {
      if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },

  // The languages the browser asks for, most wanted first (navigator.languages; a browser without
  // the list gives its one language), one a line, in memory the caller frees; null for none.
  pintaloo_js_languages__deps: ['malloc'],
  pintaloo_js_languages: function() {
    const list = navigator.languages && navigator.languages.length ? Array.from(navigator.languages)
                                                                   : navigator.language ? [navigator.language] : [];
    if (!list.length) return 0;
    const text = list.join('\n');
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    if (at) stringToUTF8(text, at, size);
    return at;
  },
});
