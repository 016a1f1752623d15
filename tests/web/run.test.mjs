// A run of the game inside the page: the bot wins two levels and its recording plays on the desktop,
// the saves survive a reload, a second tab waits, a damaged stored file is moved aside.
//   node --test tests/web/        (scripts/test --web builds build-web/ and runs this)
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { browser, desktopPage, root, server, serveSiteToABrowser, settings, sleep, started, waitSyncs } from "./harness.mjs";

serveSiteToABrowser();

describe("a run inside the page", () => {
  let page, replay, webSummary;
  before(async () => {
    page = await desktopPage(browser, 360, 640);
  });
  after(async () => {
    await page.browserContext().close();
  });

  test("?bot=1&levels=2 wins two levels and the recorded run is offered", async () => {
    await page.goto(server.url + "?bot=1&levels=2&record=1");
    await started(page);
    await page.waitForFunction(() => window.tarvikResult, { timeout: 180000, polling: 500 });
    const result = await page.evaluate(() => window.tarvikResult);
    assert.equal(result.status, 0);
    assert.equal(result.summary.levels_won, 2);
    webSummary = result.summary;
    assert.equal((await settings(page)).currentLevelID, 2);
    const link = await page.$eval("#replay", (a) => a.download);
    assert.equal(link, "tarvik.replay");
    replay = await page.evaluate(() => Module.FS.readFile("/tmp/tarvik.replay", { encoding: "utf8" }));
    assert.deepEqual(page.errors, []);
  });

  // The desktop reads the browser's recording whole and plays the same run (levels, cars, coins), to
  // the same state digest at every frame the recording checks: the state's maths is the engine's own.
  const desktop = path.join(root, "build/tarvik");
  const replayOnDesktop = () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-web-replay-"));
    fs.writeFileSync(path.join(folder, "run.replay"), replay);
    const run = spawnSync(desktop, ["--replay", path.join(folder, "run.replay"), "--data-dir", path.join(folder, "data")],
                          { encoding: "utf8" });
    fs.rmSync(folder, { recursive: true, force: true });
    return run;
  };
  test("the recording plays on the desktop: the same levels, cars and coins", { skip: !fs.existsSync(desktop) && "no desktop build" }, () => {
    assert.ok(replay, "a recording from the run before");
    const run = replayOnDesktop();
    assert.notEqual(run.status, 2, run.stderr); // 2: refused as damaged or from another version
    const summary = JSON.parse(run.stdout.trim().split("\n").pop());
    for (const key of ["levels_won", "cars_launched", "coins", "crashes"]) assert.equal(summary[key], webSummary[key], key);
  });
  test("the recording replays on the desktop to the same state", { skip: !fs.existsSync(desktop) && "no desktop build" }, () => {
    const run = replayOnDesktop();
    assert.equal(run.status, 0, run.stderr);
  });

  test("a reload keeps the level reached and the switches", async () => {
    await page.goto(server.url);
    await started(page);
    await sleep(2000);
    const before = await page.evaluate(() => window.tarvikSyncs || 0);
    // The sound switch, top left: off. (A press while the menu still slides in may miss it.)
    for (let i = 0; i < 5 && (await settings(page)).sfxEnabled !== 0; i++) {
      await page.mouse.click(360 * 0.1, 640 * 0.06);
      await sleep(1500);
    }
    assert.equal((await settings(page)).sfxEnabled, 0);
    await waitSyncs(page, before + 1);
    await page.reload();
    await started(page);
    const kept = await settings(page);
    assert.equal(kept.currentLevelID, 2);
    assert.equal(kept.sfxEnabled, 0);
    assert.deepEqual(page.errors, []);
  });

  test("a second tab of the game does not play while the first does", async () => {
    await page.goto(server.url);
    await started(page);
    const second = await page.browserContext().newPage();
    await second.goto(server.url);
    await second.waitForFunction(() => window.tarvikProblem, { timeout: 20000 });
    assert.equal(await second.$eval("#message", (m) => m.textContent),
                 await second.evaluate(() => TarvikTexts.get("page.other_tab")));
    assert.equal(await second.evaluate(() => window.tarvikFirstFrame), undefined);
    await second.close();
  });

  test("a damaged stored file is moved aside and the game starts from the defaults", async () => {
    // Damage the file in IndexedDB itself, from a page of the same site where the game is not running.
    await page.goto(server.url + "manifest.webmanifest");
    await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open("/data");
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const store = open.result.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
        const get = store.get("/data/settings.json");
        get.onsuccess = () => {
          const entry = get.result;
          entry.contents = new TextEncoder().encode('{"currentLevelID": 2, "sfxEn');
          entry.timestamp = new Date();
          store.put(entry, "/data/settings.json").onsuccess = () => resolve();
        };
      };
    }));
    page.lines.length = 0;
    await page.goto(server.url);
    await started(page);
    const files = await page.evaluate(() => Module.FS.readdir("/data"));
    assert.ok(files.includes("settings.json.corrupt-1"), `files: ${files}`);
    const aside = await page.evaluate(() => Module.FS.readFile("/data/settings.json.corrupt-1", { encoding: "utf8" }));
    assert.equal(aside, '{"currentLevelID": 2, "sfxEn');
    assert.ok(page.lines.some((line) => line.includes("corrupt")), "the reason is logged");
  });
});
