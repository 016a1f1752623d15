// The saves of the page: the data folder's files between the game's in-memory file system and the
// browser's IndexedDB (or the embedding page's own storage), written by us rather than by emscripten's
// IDBFS so that every write has a time-out, an abort or a full quota is seen, a lost connection is
// opened again, and a stored file another tab wrote since is never replaced. When progress cannot be
// kept the game plays on in memory and one quiet line on the page says so.
"use strict";
window.TarvikStorage = (() => {
  // IDBFS's layout, so the saves of earlier versions of the page are read as they are.
  const databaseName = "/data", storeName = "FILE_DATA", databaseVersion = 21;
  // The game reads at most 1 MiB of settings; a stored file longer than that is cut to one byte more
  // before the load, so the game still sees it as too large and sets it aside, and the copy it keeps
  // (and the memory the load takes) stays bounded.
  const entryLimit = 1024 * 1024 + 1;
  const timeoutMs = 10000, retryMs = 1000, retryMaxMs = 30000;
  const hostFile = "settings.json"; // the one file an embedding page's storage holds

  // The notice's texts are the page's (texts.js), in the language it chose.
  const noticeText = (key, english) =>
    window.TarvikTexts.table["page.storage_" + key][english || window.TarvikTexts.language() === "en" ? 1 : 0];
  const language = () => window.TarvikTexts.language();

  let noticeKey = null;
  function notice(key) {
    if (key === noticeKey) return;
    noticeKey = key;
    window.tarvikStorageNotice = key;
    let line = document.getElementById("notice");
    if (!key) {
      if (line) line.remove();
      return;
    }
    if (!line) {
      line = document.createElement("div");
      line.id = "notice";
      // Along the top edge, above the game's buttons, and never in the way of a touch.
      line.style.cssText = "position:fixed;left:0;right:0;top:env(safe-area-inset-top, 0px);text-align:center;" +
        "pointer-events:none;font:11px/1.3 sans-serif;color:#fff;z-index:1";
      line.appendChild(document.createElement("span")).style.cssText =
        "background:rgba(0,0,0,0.4);padding:1px 8px;border-radius:0 0 7px 7px";
      document.body.appendChild(line);
    }
    line.firstChild.textContent = noticeText(key);
    console.log("Tarvik: " + noticeText(key, true));
  }

  // A promise that settles within the time-out, whatever the browser does.
  function bounded(promise, what) {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(Object.assign(new Error(what + " timed out"), { name: "TimeoutError" })), timeoutMs);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  // One cached connection, dropped on any failure, on another page's versionchange (a delete or an
  // upgrade waits for us otherwise) and when the browser closes it (the site's data cleared).
  let connection = null;
  function drop() {
    if (connection) connection.then((db) => db.close(), () => {});
    connection = null;
  }
  function open() {
    if (!connection) {
      connection = bounded(new Promise((resolve, reject) => {
        const request = indexedDB.open(databaseName, databaseVersion);
        request.onupgradeneeded = () => {
          const store = request.result.objectStoreNames.contains(storeName)
            ? request.transaction.objectStore(storeName) : request.result.createObjectStore(storeName);
          if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
        };
        request.onsuccess = () => {
          const db = request.result;
          db.onversionchange = () => {
            db.close();
            connection = null;
          };
          db.onclose = () => {
            connection = null;
          };
          resolve(db);
        };
        request.onerror = () => reject(request.error);
        request.onblocked = () => reject(Object.assign(new Error("the database is held by another page"), { name: "BlockedError" }));
      }), "opening IndexedDB");
    }
    return connection;
  }

  // Runs work(store, tx) in one transaction; settles with its result when the transaction commits, or
  // fails on an error, an abort (a full quota aborts the commit) or the time-out.
  function withStore(mode, work) {
    return open().then((db) => bounded(new Promise((resolve, reject) => {
      const tx = db.transaction(storeName, mode);
      let result;
      tx.oncomplete = () => resolve(result);
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error || Object.assign(new Error("the write was refused"), { name: "AbortError" }));
      try {
        work(tx.objectStore(storeName), (value) => {
          result = value;
        }, tx);
      } catch (error) {
        reject(error);
        try {
          tx.abort();
        } catch (e) {
        }
      }
    }), "an IndexedDB transaction")).catch((error) => {
      drop();
      throw error;
    });
  }

  // The data folder's files worth keeping: the settings and their set-aside copies, not the lock or
  // a temp file of a save in progress.
  const kept = (name) => name !== "tarvik.lock" && !name.includes(".tmp-") && !name.includes("/");
  const fileMode = 0o100666;

  let FS = null, folder = "";
  let backend = null;            // "idb", "host" or null (nothing is kept)
  let loaded = false;            // what is stored was read: only then may it be replaced
  const known = new Map();       // name → { stamp: what is stored, local: the file's stat when stored }
  let stopped = null;            // a notice that ends all syncs (another tab's newer saves)
  let busy = false, again = false, failures = 0, retryTimer = 0, lastStamp = 0;
  window.tarvikStored = 0;

  const statOf = (path) => {
    try {
      const stat = FS.stat(path);
      return FS.isFile(stat.mode) ? `${stat.ino}:${stat.mtime.getTime()}:${stat.size}` : null;
    } catch (e) {
      return null;
    }
  };
  const localFiles = () => {
    const files = new Map();
    for (const name of FS.readdir(folder)) {
      if (name === "." || name === ".." || !kept(name)) continue;
      const local = statOf(folder + "/" + name);
      if (local) files.set(name, local);
    }
    return files;
  };
  const cut = (bytes, name) => {
    if (bytes.length <= entryLimit) return bytes;
    console.log(`Tarvik: the stored ${name} holds ${bytes.length} bytes; only the first ${entryLimit} are loaded`);
    return bytes.slice(0, entryLimit);
  };
  const hostStorage = () => {
    try {
      const storage = window.TarvikHost && window.TarvikHost.storage;
      return storage && typeof storage.load === "function" && typeof storage.save === "function" ? storage : null;
    } catch (e) {
      return null;
    }
  };
  const indexedDBPresent = () => {
    try {
      return typeof window.indexedDB === "object" && window.indexedDB !== null;
    } catch (e) {
      return false; // some embedded pages throw on the mere access
    }
  };

  // Reads what is stored into the folder before the game starts. Never fails: without storage the
  // game starts from the defaults and the line says so.
  async function load(fileSystem, path) {
    FS = fileSystem;
    folder = path;
    const host = hostStorage();
    if (host) {
      backend = "host";
      try {
        const text = await bounded(Promise.resolve().then(() => host.load()), "TarvikHost.storage.load()");
        // Whatever comes back goes to the game as the file's text: a damaged one is set aside there.
        if (text !== null && text !== undefined) {
          FS.writeFile(folder + "/" + hostFile, cut(new TextEncoder().encode(String(text)), hostFile));
          known.set(hostFile, { stamp: 0, local: statOf(folder + "/" + hostFile) });
        }
        loaded = true;
      } catch (error) {
        console.error("Tarvik: TarvikHost.storage.load() failed, so nothing is saved there: " + error);
        notice("unavailable");
      }
      return;
    }
    if (!indexedDBPresent()) {
      notice("unavailable");
      return;
    }
    backend = "idb";
    for (let attempt = 0; attempt < 2 && !loaded; attempt++) {
      try {
        const files = await withStore("readwrite", (store, done) => {
          const found = [];
          const cursor = store.openCursor();
          cursor.onsuccess = () => {
            const at = cursor.result;
            if (!at) return done(found);
            const key = String(at.key), entry = at.value;
            if (key.startsWith(folder + "/") && kept(key.slice(folder.length + 1)) && entry && entry.contents) {
              const bytes = new Uint8Array(entry.contents), short = cut(bytes, key);
              // A long one is cut where it is stored too, so the next start reads no more of it.
              if (short !== bytes) at.update(Object.assign({}, entry, { contents: short }));
              found.push([key.slice(folder.length + 1), short, entry.timestamp ? new Date(entry.timestamp).getTime() : 0]);
            }
            at.continue();
          };
        });
        for (const [name, bytes, stamp] of files) {
          FS.writeFile(folder + "/" + name, bytes);
          known.set(name, { stamp, local: statOf(folder + "/" + name) });
        }
        loaded = true;
      } catch (error) {
        console.error("Tarvik: the saved data could not be read from IndexedDB: " + error);
      }
    }
    // Unread saves are never replaced by this tab's: it plays in memory until a sync finds the store empty.
    if (!loaded) notice("failing");
  }

  // Writes what changed in the folder since the last sync, in one transaction that first checks that
  // no stored file changed behind this tab's back (another tab's save is newer and wins).
  function writeChanges(changes) {
    return withStore("readwrite", (store, done) => {
      const lease = window.TarvikTabLock && window.TarvikTabLock.leased() ? window.TarvikTabLock : null;
      const names = [...changes.keys()];
      let pending = names.length + (lease ? 1 : 0), clash = null;
      const decide = () => {
        if (--pending > 0) return;
        if (clash) return done({ clash }); // nothing written
        const stamps = new Map();
        for (const [name, local] of changes) {
          if (local === null) {
            store.delete(folder + "/" + name);
            continue;
          }
          lastStamp = Math.max(Date.now(), lastStamp + 1);
          stamps.set(name, lastStamp);
          store.put({ timestamp: new Date(lastStamp), mode: fileMode, contents: FS.readFile(folder + "/" + name) },
                    folder + "/" + name);
        }
        done({ stamps });
      };
      if (lease) lease.claimIn(store, (mine) => {
        if (!mine) clash = "another tab";
        decide();
      });
      for (const name of names) {
        const get = store.get(folder + "/" + name);
        get.onsuccess = () => {
          const stored = get.result, mine = known.get(name);
          const stamp = stored && stored.timestamp ? new Date(stored.timestamp).getTime() : null;
          if (stored && (!mine || stamp !== mine.stamp)) clash = clash || (loaded ? "newer" : "unread");
          decide();
        };
      }
    });
  }

  async function writeToHost(changes) {
    if (!changes.has(hostFile)) return { stamps: new Map() };
    // A file set aside and not yet saved again leaves the host's text as it is until the next save.
    if (changes.get(hostFile) === null) return { stamps: new Map() };
    const text = FS.readFile(folder + "/" + hostFile, { encoding: "utf8" });
    await bounded(Promise.resolve().then(() => hostStorage().save(text)), "TarvikHost.storage.save()");
    return { stamps: new Map([[hostFile, 0]]) };
  }

  let onAnotherTab = () => {};
  async function syncOnce() {
    const local = localFiles(), changes = new Map();
    for (const [name, stat] of local) if (!known.has(name) || known.get(name).local !== stat) changes.set(name, stat);
    for (const name of known.keys()) if (!local.has(name)) changes.set(name, null);
    if (backend === "host") {
      for (const name of changes.keys()) if (name !== hostFile) changes.delete(name); // copies stay in memory
      if (!loaded) changes.clear();
    }
    if (changes.size === 0) return;
    const { stamps, clash } = backend === "host" ? await writeToHost(changes) : await writeChanges(changes);
    if (clash) return clash;
    for (const [name, stat] of changes) {
      if (stat === null) known.delete(name);
      else known.set(name, { stamp: stamps.get(name), local: stat });
    }
  }

  async function sync() {
    if (!FS || !backend || stopped) return;
    if (backend === "host" && !loaded) return;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    clearTimeout(retryTimer);
    try {
      const clash = await syncOnce();
      if (clash === "newer" || clash === "unread") {
        // Another tab saved since this one loaded, or what is stored was never read: what is stored
        // wins and this tab keeps nothing more.
        stopped = clash;
        console.error("Tarvik: " + noticeText(clash, true));
        notice(clash);
      } else if (clash) {
        stopped = clash;
        window.TarvikTabLock.lost(onAnotherTab);
      } else {
        failures = 0;
        window.tarvikStored++;
        notice(null);
      }
    } catch (error) {
      failures++;
      console.error("Tarvik: the save could not reach " + (backend === "host" ? "the host's storage" : "IndexedDB") + ": " + error);
      notice(error && error.name === "QuotaExceededError" ? "full" : failures >= 2 ? "failing" : noticeKey);
      retryTimer = setTimeout(sync, Math.min(retryMaxMs, retryMs * 2 ** (failures - 1)));
    } finally {
      busy = false;
      window.tarvikSyncs = (window.tarvikSyncs || 0) + 1;
      if (again) {
        again = false;
        sync();
      }
    }
  }
  return {
    load,
    sync,
    withStore,
    language,
    available: indexedDBPresent,
    busy: () => busy,
    // Called when the lease shows another tab took over: this one stops keeping anything.
    onAnotherTab: (callback) => {
      onAnotherTab = callback;
    },
  };
})();
