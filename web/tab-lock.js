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

  // A closing tab may not live to commit a transaction, but a localStorage write it makes on the way
  // out is kept: it names the owner that let go, and its lease counts as free.
  const letGoKey = "tarvik-lease-let-go";
  const letGo = (owner) => {
    try {
      if (owner === undefined) return localStorage.getItem(letGoKey);
      if (owner === null) {
        if (localStorage.getItem(letGoKey) === me) localStorage.removeItem(letGoKey);
      } else localStorage.setItem(letGoKey, owner);
    } catch (e) {
      // no localStorage (a sandboxed frame): a closed tab's lease runs out instead
    }
    return null;
  };

  // In a transaction of the saves' store: takes or renews the lease when it is free, expired or ours.
  function claimIn(store, answer) {
    const get = store.get(key);
    get.onsuccess = () => {
      const lease = get.result, now = Date.now();
      // A lease further ahead than its life was written before the clock went back: it counts as expired.
      if (lease && lease.owner !== me && lease.until > now && lease.until <= now + lifeMs && letGo() !== lease.owner)
        return answer(false, lease);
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
    // A reload or a closed tab lets go at once, so the next page does not wait the lease out; a page
    // that comes back from the back-forward cache takes it again at its next renewal, or finds it gone.
    window.addEventListener("pagehide", () => {
      if (held) letGo(me);
    });
    window.addEventListener("pageshow", (event) => {
      if (event.persisted) letGo(null);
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
