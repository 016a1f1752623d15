// One tab plays where the browser has no Web Locks (they exist only on https and localhost; a phone on
// http://<LAN address> has none): a lease in the saves' own IndexedDB, taken and renewed inside one
// transaction, which the browser runs one at a time. The tab holding it renews it every few seconds;
// a tab that finds it held and renewed is refused; every save checks and renews it in the same
// transaction as the write, so a tab that lost it never writes. Without IndexedDB nothing is stored,
// so tabs cannot undo each other and each plays in memory.
"use strict";
window.TarvikTabLock = (() => {
  const key = "tarvik-lease"; // not a file's path, and without a timestamp: IDBFS never saw it as one
  const lifeMs = 8000, renewMs = 2000;
  const me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  let held = false, timer = 0;

  // In a transaction of the saves' store: takes or renews the lease when it is free, expired or ours.
  function claimIn(store, answer) {
    const get = store.get(key);
    get.onsuccess = () => {
      const lease = get.result, now = Date.now();
      // A lease further ahead than its life was written before the clock went back: it counts as expired.
      if (lease && lease.owner !== me && lease.until > now && lease.until <= now + lifeMs) return answer(false, lease);
      store.put({ owner: me, until: now + lifeMs }, key);
      answer(true);
    };
  }

  const claim = () => window.TarvikStorage.withStore("readwrite", (store, done) => {
    claimIn(store, (mine, lease) => done({ mine, lease }));
  });

  // Resolves "mine" or "other". A lease that is not renewed within its life is a tab that went
  // without letting go (killed, or asleep for long): it is waited out once, then taken.
  async function acquire(onLost) {
    if (!window.TarvikStorage.available()) return "mine";
    let answer;
    try {
      answer = await claim();
      if (!answer.mine) {
        const wait = Math.min(lifeMs, Math.max(0, answer.lease.until - Date.now())) + 250;
        await new Promise((resolve) => setTimeout(resolve, wait));
        answer = await claim();
      }
    } catch (error) {
      // The store fails: this tab plays, and its saves (which take the lease first) fail with it.
      console.error("Tarvik: the one-tab lease could not be read: " + error);
      answer = { mine: true };
    }
    if (!answer.mine) return "other";
    held = true;
    timer = setInterval(() => {
      claim().then(({ mine }) => {
        if (!mine) lost(onLost);
      }, () => {}); // a failing store fails the saves too; they say so
    }, renewMs);
    // A reload or a closed tab lets go at once, so the next page does not wait the lease out.
    window.addEventListener("pagehide", () => {
      if (!held) return;
      window.TarvikStorage.withStore("readwrite", (store) => {
        const get = store.get(key);
        get.onsuccess = () => {
          if (get.result && get.result.owner === me) store.delete(key);
        };
      }).catch(() => {});
    });
    return "mine";
  }

  function lost(onLost) {
    if (!held) return;
    held = false;
    clearInterval(timer);
    onLost();
  }

  return {
    acquire,
    claimIn,
    // True while this tab plays under the lease (and its saves must renew it).
    leased: () => held,
    lost,
  };
})();
