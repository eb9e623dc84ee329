// The working folder in the site's store (IndexedDB, in the layout of Emscripten's IDBFS), and the
// end of the session.
//
// The page writes the store itself rather than through IDBFS's syncfs: a round puts the files that
// changed since the store last took them in one transaction, issued before the call returns (so a
// closing page, or a page file just written, is in the store without waiting for a read of what
// the store holds), and every round ends with an outcome: done, refused (the quota, or any error;
// the transaction aborts whole, so nothing stored before is lost) or no answer within a time.
//
// A closing tab runs visibilitychange, pagehide and unload in one go and gives the program no
// further turn; a hidden tab on a tablet may be killed later without another word. So when the tab
// is hidden or the page goes, the program is asked at once whether the session may end
// (WM_QUERYENDSESSION, platform/clock/web/web_session.cpp): it saves the page on screen into the file
// system before the call returns, and the changed files go to the store in the same handler.
"use strict";

window.PintalooStore = (function () {
  const WORK = "/pintaloo";
  // A round the store has not answered in this long has failed (a stuck disk, a browser that
  // never calls back): the program's save says so rather than waiting for ever.
  const ROUND_TIMEOUT_MS = 10000;
  const LOAD_TIMEOUT_MS = 15000;
  const api = { stores: 0, rounds: 0, refusals: 0 };  // for the tests: session-end rounds taken, all rounds, refusals
  // A tab refused for the single tab, or one still loading, has no program.
  const running = () => !!(window.Module && Module.calledRun);

  // What the store holds: path -> the modification time it has. Filled from the store's own entries
  // at the start; the pristine pages copied in before the intro join it then without being stored,
  // as the next visit seeds them again.
  const known = new Map();
  let baselineTaken = false;

  function localEntries() {
    let entries = {};
    Module.IDBFS.getLocalSet({ mountpoint: WORK }, (err, local) => { if (!err) entries = local.entries; });
    return entries;
  }

  // Reads the store into the working folder, with an outcome within a time.
  api.load = (done) => {
    let finished = false;
    const finish = (err) => {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      for (const [path, entry] of Object.entries(localEntries())) known.set(path, entry.timestamp.getTime());
      done(err);
    };
    const timer = setTimeout(() => finish(new Error("the store did not answer")), LOAD_TIMEOUT_MS);
    try {
      Module.FS.syncfs(true, (err) => finish(err || null));
    } catch (err) {
      finish(err);
    }
  };

  // The pages are seeded before the intro: what changes after it is the child's.
  api.introShown = () => {
    if (baselineTaken) return;
    baselineTaken = true;
    for (const [path, entry] of Object.entries(localEntries())) {
      // Folders are stored, so that a first visit's store has the folder of the page it holds.
      if (!known.has(path) && !Module.FS.isDir(Module.FS.stat(path).mode)) known.set(path, entry.timestamp.getTime());
    }
  };

  function quota(err) {
    return /quota/i.test(String(err && (err.name || err.message || err)));
  }

  // One round: the changes put in one transaction, issued now. done(err) once, err null on success.
  function round(done) {
    const IDBFS = Module.IDBFS;
    const db = IDBFS.dbs[WORK];
    const local = baselineTaken ? localEntries() : {};
    const puts = [];
    for (const [path, entry] of Object.entries(local)) {
      const time = entry.timestamp.getTime();
      if (known.get(path) !== time) puts.push([path, time]);
    }
    const removes = baselineTaken ? [...known.keys()].filter((path) => !(path in local)) : [];
    if (!puts.length && !removes.length) {
      Promise.resolve().then(() => done(null));
      return;
    }
    ++api.rounds;
    let finished = false, transaction = null, failure = null;
    const finish = (err) => {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      if (!err) {
        for (const [path, time] of puts) known.set(path, time);
        for (const path of removes) known.delete(path);
      }
      done(err);
    };
    const giveUp = (err) => {
      try { if (transaction) transaction.abort(); } catch (_) { /* ended already */ }
      finish(err);
    };
    const timer = setTimeout(() => giveUp(new DOMException("The store did not answer in time.", "TimeoutError")),
                             ROUND_TIMEOUT_MS);
    if (!db) {
      giveUp(new Error("the store is not open"));
      return;
    }
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      transaction.oncomplete = () => finish(null);
      // A refused request aborts the whole transaction: what the store held stays as it was.
      transaction.onerror = (e) => { failure = failure || e.target.error; };
      transaction.onabort = () => finish(transaction.error || failure || new DOMException("The store gave up.", "AbortError"));
      puts.sort((a, b) => (a[0] < b[0] ? -1 : 1));
      for (const [path] of puts) {
        IDBFS.loadLocalEntry(path, (err, entry) => {
          if (err) throw err;
          store.put(entry, path);
        });
      }
      for (const path of removes) store.delete(path);
      if (transaction.commit) transaction.commit();
    } catch (err) {
      // A transaction the browser aborted says why; the write that found it ended says only that.
      giveUp((transaction && transaction.error) || err);
    }
  }

  // The offline cache gives way to the pages: a store that is full has the cache removed and is
  // tried again (the next visit caches the site again where it fits).
  function evictOfflineCache() {
    if (!window.caches) return Promise.resolve(false);
    return caches.keys()
      .then((names) => names.filter((n) => n.startsWith("pintaloo-")))
      .then((names) => Promise.all(names.map((n) => caches.delete(n))).then(() => names.length > 0))
      .catch(() => false);
  }

  // Stores every change in the working folder; done(err) when the store has it, or has refused it.
  function syncOut(done) {
    const report = done || (() => {});
    if (!running()) {
      report(null);
      return;
    }
    round((err) => {
      if (!err || !quota(err)) {
        if (err) ++api.refusals;
        report(err);
        return;
      }
      evictOfflineCache().then((freed) => {
        if (!freed) {
          ++api.refusals;
          report(err);
          return;
        }
        round((again) => {
          if (again) ++api.refusals;
          report(again);
        });
      });
    });
  }

  let asked = false;
  // The tab is hidden or the page goes: keep the child's colouring now.
  api.sessionMayEnd = () => {
    if (!running()) return;
    if (!asked) {
      asked = true;
      // Saves into the file system before it returns, when the program waits; else it is posted.
      Module._pintaloo_session_may_end();
    }
    syncOut((err) => {
      if (err) console.error("pintaloo: the store refused the page at the end of the session: " + (err.name || err));
      else ++api.stores;
    });
  };
  // The tab is back: the session goes on, and the next time it is hidden it is asked again. The
  // program needs no word of it (a session that did not end changes nothing for it).
  api.sessionGoesOn = () => {
    asked = false;
  };

  api.syncOut = syncOut;
  return api;
})();
