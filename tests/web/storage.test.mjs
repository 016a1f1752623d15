// The page's saves as browsers really fail them, the one-tab lease where there are no Web Locks, an
// embedding page's own storage, updates that are whole, and the host's inputs bounded.
//   node --test tests/web/        (scripts/test --web builds build-web/ and runs this)
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { browser, desktopPage, root, serve, server, serveSiteToABrowser, settings, site, sleep, started } from "./harness.mjs";

serveSiteToABrowser();

// The stored files as the page keeps them (IDBFS's layout): name → text, from any page of the site.
const storedFiles = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open("/data", 21);
  open.onupgradeneeded = () => open.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result, files = {};
    const cursor = db.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) {
        db.close();
        return resolve(files);
      }
      if (at.value.contents) files[String(at.key).replace("/data/", "")] = new TextDecoder().decode(at.value.contents);
      at.continue();
    };
  };
}));
const storedLevel = async (page) => levelOf(await storedFiles(page));
// Writes stored files (name → text) as another tab's save would, with a time after every other.
const store = (page, files) => page.evaluate((files) => new Promise((resolve, reject) => {
  const open = indexedDB.open("/data", 21);
  open.onupgradeneeded = () => open.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const tx = open.result.transaction("FILE_DATA", "readwrite");
    for (const [name, text] of Object.entries(files))
      tx.objectStore("FILE_DATA").put({ timestamp: new Date(Date.now() + 60000), mode: 0o100666,
                                        contents: new TextEncoder().encode(text) }, "/data/" + name);
    tx.oncomplete = () => {
      open.result.close();
      resolve();
    };
    tx.onerror = () => reject(tx.error);
  };
}), files);
// The game saves now (as when the page is left) and the page syncs.
const saveNow = (page) => page.evaluate(() => Module._tarvik_page_leaving());
// Waits until what is stored passes the check (or says what is stored after 20 s).
async function waitStored(page, check) {
  let files;
  for (let i = 0; i < 80; i++) {
    files = await storedFiles(page);
    if (check(files)) return files;
    await sleep(250);
  }
  assert.fail("stored: " + JSON.stringify(Object.fromEntries(Object.entries(files).map(([n, t]) => [n, t.slice(0, 80)]))));
}
const levelOf = (files) => {
  try {
    return JSON.parse(files["settings.json"]).currentLevelID;
  } catch (e) {
    return undefined;
  }
};
const waitLevel = (page, level) => waitStored(page, (files) => levelOf(files) === level);
const noticeText = (page) => page.evaluate(() => document.getElementById("notice")?.textContent || "");

// A page in a fresh browser context (or beside `other`, in its context) with what the init script leaves it.
async function pageWith(init, arg, other) {
  const page = other ? await other.browserContext().newPage() : await desktopPage(browser, 360, 640);
  if (init) await (arg === undefined ? page.evaluateOnNewDocument(init) : page.evaluateOnNewDocument(init, arg));
  return page;
}
// What a plain http address gives a page (a phone on the LAN): no Web Locks and no crypto.subtle.
const plainHttp = () => {
  delete Navigator.prototype.locks;
  Object.defineProperty(window.crypto, "subtle", { get: () => undefined });
};

describe("one tab plays where the browser has no Web Locks", () => {
  test("a second tab is refused while the first plays, and plays at once after it closed", async () => {
    const first = await pageWith(plainHttp);
    await first.goto(server.url + "?level=3");
    await started(first);
    assert.equal(await first.evaluate(() => typeof navigator.locks), "undefined");
    const second = await pageWith(plainHttp, undefined, first);
    await second.goto(server.url);
    await second.waitForFunction(() => window.tarvikProblem || window.tarvikFirstFrame, { timeout: 30000 });
    assert.match(await second.$eval("#message", (m) => m.textContent), /另一个标签页|already open in another tab/);
    assert.equal(await second.evaluate(() => window.tarvikFirstFrame), undefined);
    await second.close();
    await sleep(3000); // the first renews its lease meanwhile
    const context = first.browserContext();
    await first.close({ runBeforeUnload: true });
    // The closed tab let go of its lease at once, rather than leaving the next to wait it out.
    const third = await pageWith(plainHttp, undefined, await context.newPage());
    await third.goto(server.url);
    await third.waitForFunction(() => window.TarvikTabLock.leased(), { timeout: 30000, polling: 50 });
    const after = await third.evaluate(() => performance.now()); // since the page's start
    assert.ok(after < 4000, `the lease was taken ${after} ms after the page started (it lives 8 s)`);
    await started(third);
    assert.equal((await settings(third)).currentLevelID, 3);
    await context.close();
  });

  test("a save never replaces a stored file that another tab wrote after this one loaded", async () => {
    const page = await pageWith(plainHttp);
    await page.goto(server.url + "?level=2");
    await started(page);
    await waitLevel(page, 2);
    await store(page, { "settings.json": '{"currentLevelID":7,"coinsValue":26}' });
    await saveNow(page);
    await sleep(2000);
    assert.equal(await storedLevel(page), 7);
    assert.match(await noticeText(page), /Another tab saved newer progress/);
    await page.browserContext().close();
  });
});

describe("storage that tells the truth", () => {
  test("a quota of 1 byte: the page says progress is not kept; with the quota back, the next sync stores", async () => {
    const page = await pageWith();
    const cdp = await page.createCDPSession();
    const origin = server.url.replace(/\/$/, "");
    await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
    try {
      await page.goto(server.url + "?level=4");
      await started(page);
      await page.waitForFunction(() => ["full", "failing"].includes(window.tarvikStorageNotice), { timeout: 30000 });
      assert.match(await noticeText(page), /cannot be saved/);
      assert.equal(await page.evaluate(() => window.tarvikProblem), undefined);
    } finally {
      await cdp.send("Storage.overrideQuotaForOrigin", { origin });
    }
    await saveNow(page);
    await waitLevel(page, 4);
    await page.waitForFunction(() => !document.getElementById("notice"), { timeout: 5000 });
    await page.browserContext().close();
  });

  for (const [how, clear] of [
    ["deleted by another page of the site", async (page) => {
      const other = await page.browserContext().newPage();
      await other.goto(server.url + "manifest.webmanifest");
      // Not blocked by the game's open connection: it closes on the versionchange.
      const outcome = await other.evaluate(() => new Promise((resolve) => {
        const request = indexedDB.deleteDatabase("/data");
        request.onsuccess = () => resolve("deleted");
        request.onerror = () => resolve("error");
        setTimeout(() => resolve("still blocked"), 5000);
      }));
      assert.equal(outcome, "deleted");
      await other.close();
    }],
    ["cleared with the site's data", async (page) => {
      const cdp = await page.createCDPSession();
      await cdp.send("Storage.clearDataForOrigin", { origin: server.url.replace(/\/$/, ""), storageTypes: "indexeddb" });
    }],
  ]) {
    test(`the database ${how} while playing: the next save stores again`, async () => {
      const page = await pageWith();
      await page.goto(server.url + "?level=5");
      await started(page);
      await waitLevel(page, 5);
      await clear(page);
      await sleep(300);
      await saveNow(page);
      await waitLevel(page, 5);
      await sleep(500);
      assert.equal(await noticeText(page), "");
      await page.browserContext().close();
    });
  }

  test("no IndexedDB at all: the game plays and says, in the browser's language, that progress is not kept", async () => {
    const page = await pageWith(() => {
      Object.defineProperty(window, "indexedDB", { get: () => undefined });
      Object.defineProperty(navigator, "languages", { get: () => ["zh-CN", "zh"] });
    });
    await page.goto(server.url + "?level=2");
    await started(page);
    assert.equal((await settings(page)).currentLevelID, 2);
    assert.equal(await page.evaluate(() => window.tarvikStorageNotice), "unavailable");
    assert.match(await noticeText(page), /无法保存进度/);
    await sleep(1000);
    assert.equal(await page.evaluate(() => window.tarvikProblem), undefined);
    await page.browserContext().close();
  });

  test("stored files longer than the game reads are cut before the load, in memory and where stored", async () => {
    const page = await pageWith();
    await page.goto(server.url + "manifest.webmanifest");
    const big = "{" + "x".repeat(3 * 1024 * 1024);
    await store(page, { "settings.json": big, "settings.json.corrupt-1": big });
    await page.goto(server.url);
    await started(page);
    const sizes = await page.evaluate(() => Object.fromEntries(Module.FS.readdir("/data").filter((n) => n.startsWith("settings"))
                                                                .map((n) => [n, Module.FS.stat("/data/" + n).size])));
    const limit = 1024 * 1024 + 1;
    assert.ok(Object.keys(sizes).length >= 2, JSON.stringify(sizes));
    for (const [name, size] of Object.entries(sizes)) assert.ok(size <= limit, `${name}: ${size} bytes in memory`);
    await saveNow(page);
    await waitStored(page, (files) => files["settings.json"] !== undefined && Object.values(files).every((text) => text.length <= limit));
    await page.browserContext().close();
  });
});

describe("the host's own storage (TarvikHost.storage)", () => {
  const portal = (saved) => {
    window.TarvikHost = {
      send: () => {}, getVideoFlag: () => false, getIntersFlag: () => false, getBigNativeFlag: () => false,
      isSupportExit: () => false, reqeustChannelValue: () => "",
      storage: {
        load: () => Promise.resolve(localStorage.getItem("portal-save")),
        save: (text) => localStorage.setItem("portal-save", text),
      },
    };
    if (saved !== null && !sessionStorage.getItem("seeded")) {
      localStorage.setItem("portal-save", saved);
      sessionStorage.setItem("seeded", "1");
    }
  };

  test("holds the settings across a reload with IndexedDB emptied", async () => {
    const page = await pageWith(portal, null);
    await page.goto(server.url + "?level=6");
    await started(page);
    await page.waitForFunction(() => JSON.parse(localStorage.getItem("portal-save") || "{}").currentLevelID === 6, { timeout: 20000 });
    await page.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.deleteDatabase("/data");
      request.onsuccess = request.onerror = request.onblocked = resolve;
    }));
    await page.goto(server.url);
    await started(page);
    assert.equal((await settings(page)).currentLevelID, 6);
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });

  test("a damaged text from it is set aside and the game starts", async () => {
    const page = await pageWith(portal, '{"currentLevelID": 4, "sfx');
    await page.goto(server.url);
    await started(page);
    const aside = await page.evaluate(() => Module.FS.readFile("/data/settings.json.corrupt-1", { encoding: "utf8" }));
    assert.equal(aside, '{"currentLevelID": 4, "sfx');
    await saveNow(page);
    await page.waitForFunction(() => {
      try {
        return JSON.parse(localStorage.getItem("portal-save")).currentLevelID === 0;
      } catch (e) {
        return false;
      }
    }, { timeout: 20000 });
    await page.browserContext().close();
  });
});

// The build's served files, in a folder of their own; `changed` makes it another build, as a deploy
// of new code would: a custom section in the wasm, then the script and the service worker re-stamped.
const servedFiles = ["index.html", "texts.js", "page.js", "portal.js", "storage.js", "tab-lock.js", "same-build.js", "manifest.webmanifest",
                     "icon-192.png", "icon-512.png", "tarvik.js", "tarvik.wasm", "tarvik.data"];
function siteCopy(changed) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-site-"));
  for (const name of [...servedFiles, "sw.js"]) fs.copyFileSync(path.join(site, name), path.join(folder, name));
  if (changed) {
    const name = Buffer.from("tarvik-next"), payload = Buffer.from("another build");
    const wasm = path.join(folder, "tarvik.wasm");
    fs.appendFileSync(wasm, Buffer.concat([Buffer.from([0, name.length + 1 + payload.length, name.length]), name, payload]));
    execFileSync("/usr/bin/python3", [path.join(root, "web/tools/StampServiceWorker.py"), path.join(root, "web/sw.js"),
                                      path.join(folder, "sw.js"), ...servedFiles], { cwd: folder });
  }
  return folder;
}
const hashes = (folder) => Object.fromEntries(["tarvik.js", "tarvik.wasm", "tarvik.data"].map((name) =>
  [name, crypto.createHash("sha256").update(fs.readFileSync(path.join(folder, name))).digest("hex")]));
// What the service worker hands the page now: each game file's SHA-256.
const servedHashes = (page) => page.evaluate(async () => {
  const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, "0")).join("");
  const out = {};
  for (const name of ["tarvik.js", "tarvik.wasm", "tarvik.data"])
    out[name] = hex(await crypto.subtle.digest("SHA-256", await (await fetch(name)).arrayBuffer()));
  return out;
});

describe("updates whole or not at all", () => {
  let one, two;
  before(() => {
    one = siteCopy(false);
    two = siteCopy(true);
  });
  after(() => {
    for (const folder of [one, two]) fs.rmSync(folder, { recursive: true, force: true });
  });

  test("a server that sends only Last-Modified: never a mix, the new build within one revisit", async () => {
    const deploy = await serve(one);
    deploy.server.lastModifiedOnly = true;
    const page = await pageWith();
    try {
      await page.goto(deploy.url);
      await started(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await started(page);
      assert.deepEqual(await servedHashes(page), hashes(one));
      deploy.server.folder = two;
      const seen = [];
      for (let visit = 0; visit < 2; visit++) {
        await page.reload();
        await started(page);
        await sleep(3000); // the update check the page asks for, and the new worker's install
        const served = await servedHashes(page);
        seen.push(JSON.stringify(served) === JSON.stringify(hashes(two)) ? "new" : JSON.stringify(served) === JSON.stringify(hashes(one)) ? "old" : "mix");
        assert.ok(await page.evaluate(() => window.tarvikFirstFrame) > 0);
      }
      assert.ok(!seen.includes("mix"), seen.join(","));
      assert.equal(seen[1], "new", seen.join(","));
      assert.equal(await page.evaluate(() => Module.tarvikFiles["tarvik.wasm"]), hashes(two)["tarvik.wasm"]);
    } finally {
      await page.browserContext().close();
      await deploy.stop();
    }
  });

  test("a script and a wasm of different builds are refused, after one reload past the caches", async () => {
    const page = await pageWith(() => delete Navigator.prototype.serviceWorker); // no worker to mend the mix
    const otherWasm = fs.readFileSync(path.join(two, "tarvik.wasm"));
    await page.setRequestInterception(true);
    let wasmRequests = 0;
    page.on("request", (request) => {
      const url = request.url().split("?")[0];
      if (url.endsWith("tarvik.wasm")) {
        wasmRequests++;
        request.respond({ status: 200, contentType: "application/wasm", body: otherWasm });
      } else request.continue();
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.tarvikProblem || window.tarvikFirstFrame, { timeout: 30000 });
    assert.match(await page.$eval("#message", (m) => m.textContent), /different versions: tarvik\.wasm/);
    assert.equal(await page.evaluate(() => window.tarvikFirstFrame), undefined);
    assert.equal(wasmRequests, 4); // each load's, and each load's fetch past the caches
    await page.browserContext().close();
  });
});

describe("the host's inputs", () => {
  const host = () => {
    window.hostSends = [];
    window.TarvikHost = {
      send: (code, msg) => window.hostSends.push([code, msg]), getVideoFlag: () => false, getIntersFlag: () => false,
      getBigNativeFlag: () => false, isSupportExit: () => false, reqeustChannelValue: () => "",
    };
  };

  test("an answer of 2 million characters is refused in the page and the game plays on", async () => {
    const page = await pageWith(host);
    await page.goto(server.url);
    await started(page);
    assert.equal(await page.evaluate(() => window.TarvikHost.deliver("x".repeat(2000000))), false);
    assert.equal(await page.evaluate(() => window.TarvikHost.deliver('{"type":7,"msg":"1"}')), true);
    const frame = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(window.tarvikProbe()))));
    await sleep(500);
    assert.ok(frame.width > 0);
    assert.equal(await page.evaluate(() => window.tarvikProblem), undefined);
    assert.equal(page.errors.length, 1, page.errors.join("\n"));
    assert.match(page.errors[0], /deliver: an answer of 2000000 characters refused/);
    await page.browserContext().close();
  });

  for (const [kind, make] of [
    ["frozen", () => Object.freeze(window.TarvikHost)],
    ["with a throwing setter", () => Object.defineProperty(window.TarvikHost, "deliver", { set() { throw new Error("read-only"); } })],
  ]) {
    test(`a host object ${kind}: one clear console error and the game plays with the simulated host`, async () => {
      const page = await pageWith(`(${host})(); (${make})();`);
      await page.goto(server.url);
      await started(page);
      await sleep(1500);
      assert.equal(page.errors.length, 1, page.errors.join("\n"));
      assert.match(page.errors[0], /cannot take deliver/);
      assert.deepEqual(await page.evaluate(() => window.hostSends), []); // the banner went to the simulated host
      await page.browserContext().close();
    });
  }

  test("a trap in the game's code shows the stopped message", async () => {
    const page = await pageWith(host);
    await page.goto(server.url);
    await started(page);
    await page.evaluate(() => setTimeout(() => Module._tarvik_host_deliver(-16)));
    await page.waitForFunction(() => window.tarvikProblem, { timeout: 10000 });
    assert.match(await page.$eval("#message", (m) => m.textContent), /(游戏意外停止|stopped unexpectedly)[\s\S]*memory access out of bounds/);
    await page.browserContext().close();
  });
});
