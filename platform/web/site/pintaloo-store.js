// The working folder in the site's store (IndexedDB, through Emscripten's IDBFS), and the end of the
// session. A closing tab runs visibilitychange, pagehide and unload in one go and gives the program
// no further turn; a hidden tab on a tablet may be killed later without another word. So when the
// tab is hidden or the page goes, the program is asked at once whether the session may end
// (WM_QUERYENDSESSION, platform/clock/web/web_session.cpp): it saves the page on screen into the file
// system before the call returns, and the changed files go to the store in the same handler.
"use strict";

window.PintalooStore = (function () {
  const WORK = "/pintaloo";
  const api = { stores: 0 };  // rounds of the session's quick store that the store took, for the tests
  // Every file changed before this moment is in the store (or is a pristine page the next visit
  // seeds again): the start of the last round that succeeded, or the intro.
  let storedBefore = Infinity;
  // A tab refused for the single tab, or one still loading, has no program.
  const running = () => !!(window.Module && Module.calledRun);

  // One store round at a time; a request made during one waits for the next, which then has its change.
  let syncing = false;
  let waiting = [];
  function syncOut(done) {
    if (!running()) {
      if (done) done(null);
      return;
    }
    if (done) waiting.push(done);
    else if (!syncing) waiting.push(null);
    if (syncing) return;
    syncing = true;
    const round = waiting;
    const startedAt = Date.now();
    waiting = [];
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (!err) storedBefore = Math.max(storedBefore === Infinity ? 0 : storedBefore, startedAt);
      for (const d of round) if (d) d(err || null);
      if (waiting.length) syncOut();
    });
  }

  // The pages are seeded before the intro: what changes after it is the child's.
  api.introShown = () => { if (storedBefore === Infinity) storedBefore = Date.now(); };

  // The files changed since the last round, put in one transaction issued (and committed, where the
  // browser allows it) before this returns, so it does not depend on the page living on. A round of
  // syncfs first reads what the store holds, which a closing page may not live to see.
  function storeChangedNow() {
    const IDBFS = Module.IDBFS, FS = Module.FS;
    const db = IDBFS.dbs[WORK];
    if (!db || storedBefore === Infinity) return;
    const paths = [];
    IDBFS.getLocalSet({ mountpoint: WORK }, (err, local) => {
      if (err) return;
      for (const [path, entry] of Object.entries(local.entries)) {
        // Folders always, so that a first visit's store has the folder of the page it holds.
        if (FS.isDir(FS.stat(path).mode) || entry.timestamp.getTime() >= storedBefore) paths.push(path);
      }
    });
    if (!paths.length) return;
    try {
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      transaction.oncomplete = () => ++api.stores;
      transaction.onerror = (e) => {
        console.error("pintaloo: the store refused the page at the end of the session: " + (e.target.error || e));
        e.preventDefault();
      };
      for (const path of paths) IDBFS.loadLocalEntry(path, (err, entry) => { if (!err) store.put(entry, path); });
      if (transaction.commit) transaction.commit();
    } catch (err) {
      console.error("pintaloo: the store refused the page at the end of the session: " + err);
    }
  }

  let asked = false;
  // The tab is hidden or the page goes: keep the child's colouring now.
  api.sessionMayEnd = () => {
    if (!running()) return;
    if (!asked) {
      asked = true;
      // Saves into the file system before it returns, when the program waits; else it is posted.
      if (Module._pintaloo_session_may_end() === 1) storeChangedNow();
    }
    syncOut();
  };
  // The tab is back: the session goes on, and the next time it is hidden it is asked again. The
  // program needs no word of it (a session that did not end changes nothing for it).
  api.sessionGoesOn = () => {
    asked = false;
  };

  api.syncOut = syncOut;
  return api;
})();
