// What real phones impose on the page, shown in Chromium: a ceiling on the wasm memory and a clear
// message when it cannot grow, a lost WebGL context, 120 Hz and 30 Hz screens, vibration and
// persistent storage only after the player's first touch.
//   node --test tests/web/        (scripts/test --web builds build-web/ and runs this)
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { browser, desktopPage, phonePage, probe, server, serveSiteToABrowser, settings, site, sleep, started, waitSyncs } from "./harness.mjs";

serveSiteToABrowser();

// The memory section of a wasm module: its limits in 64 KiB pages.
function memoryLimits(bytes) {
  let at = 8;
  const leb = () => {
    let value = 0, shift = 0, byte;
    do {
      byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  while (at < bytes.length) {
    const id = bytes[at++], size = leb(), end = at + size;
    if (id === 5) {
      leb(); // one memory
      const flags = leb(), initial = leb();
      return { initial, maximum: flags & 1 ? leb() : undefined };
    }
    at = end;
  }
  return null;
}

describe("memory", () => {
  test("the wasm memory may grow only to a ceiling iOS accepts, and the page says so when it cannot grow", async () => {
    const limits = memoryLimits(fs.readFileSync(path.join(site, "tarvik.wasm")));
    assert.ok(limits.maximum !== undefined, "a maximum is set");
    assert.ok(limits.maximum * 65536 <= 512 * 2 ** 20, `maximum ${limits.maximum * 65536} bytes`);

    const page = await desktopPage(browser, 360, 640);
    await page.evaluateOnNewDocument(() => {
      WebAssembly.Memory.prototype.grow = () => {
        throw new RangeError("WebAssembly.Memory.grow(): Maximum memory size exceeded");
      };
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.tarvikProblem, { timeout: 30000 });
    assert.match(await page.$eval("#message", (m) => m.textContent), /内存不足|Out of memory/);
    await page.browserContext().close();
  });
});

describe("a lost WebGL context", () => {
  test("the game saves, and once the context is back the page reloads with the saves intact", async () => {
    const page = await desktopPage(browser, 360, 640);
    await page.goto(server.url);
    await started(page);
    await sleep(1500);
    const syncs = await page.evaluate(() => window.tarvikSyncs || 0);
    await page.evaluate(() => {
      window.lostContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
      window.lostContext.loseContext();
    });
    await page.waitForFunction(() => window.tarvikContextLost === 1, { timeout: 5000 });
    await waitSyncs(page, syncs + 1);
    const saved = await settings(page);
    const reloaded = page.waitForNavigation({ timeout: 20000 });
    await page.evaluate(() => window.lostContext.restoreContext());
    await reloaded;
    await started(page);
    await page.waitForFunction(() => window.tarvikProbe().frames > 3, { timeout: 30000 }); // drawing again
    assert.deepEqual(await settings(page), saved);
    assert.deepEqual(page.errors.filter((e) => !/CONTEXT_LOST|context lost/i.test(e)), []);
    await page.browserContext().close();
  });
});

// The page's animation frames driven from here at a chosen rate, on a clock of the test's own.
const drivenFrames = () => {
  const realFrame = window.requestAnimationFrame.bind(window), realNow = performance.now.bind(performance);
  let now = null, waiting = [];
  performance.now = () => (now === null ? realNow() : now);
  window.requestAnimationFrame = (callback) => (now === null ? realFrame(callback) : waiting.push(callback));
  window.framesWaiting = () => waiting.length;
  window.driveFrames = (count, rate) => {
    if (now === null) now = realNow();
    for (let i = 0; i < count; i++) {
      now += 1000 / rate;
      const due = waiting;
      waiting = [];
      for (const callback of due) callback(now);
    }
  };
};

describe("screens of other rates", () => {
  test("on a 120 Hz screen the game draws 60 frames a second; at 30 it keeps time and the bot still wins", async () => {
    const page = await desktopPage(browser, 360, 640);
    await page.evaluateOnNewDocument(drivenFrames);
    await page.goto(server.url + "?bot=1&levels=1");
    await started(page);
    await page.evaluate(() => window.driveFrames(1, 120)); // the real frames hand over to the driven ones
    // Polled on a timer: the page's animation frames are the test's now, and puppeteer's own polling uses them.
    await page.waitForFunction(() => window.framesWaiting() > 0, { timeout: 30000, polling: 100 });
    await page.evaluate(() => window.driveFrames(10, 120));
    const before = await probe(page);
    await page.evaluate(() => window.driveFrames(240, 120));
    const after = await probe(page);
    assert.ok(Math.abs(after.frames - before.frames - 120) <= 2, `frames drawn in 2 s at 120 Hz: ${after.frames - before.frames}`);
    assert.ok(Math.abs(after.time - before.time - 2) < 0.05, `game time: ${after.time - before.time}`);

    // 30 Hz: every frame is drawn, game time follows the clock, and the level is played to its end.
    let last = after;
    for (let i = 0; i < 100 && !(await page.evaluate(() => window.tarvikResult)); i++) {
      await page.evaluate(() => window.driveFrames(30, 30));
      const now = await probe(page);
      if (now.finished) break;
      assert.equal(now.frames - last.frames, 30);
      assert.ok(Math.abs(now.time - last.time - 1) < 0.02, `game time in a second: ${now.time - last.time}`);
      last = now;
    }
    const result = await page.evaluate(() => window.tarvikResult);
    assert.equal(result?.summary.levels_won, 1);
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });
});

describe("the player's first touch", () => {
  test("vibration and persistent storage wait for it", async () => {
    const page = await phonePage(browser, 360, 640, 2);
    await page.evaluateOnNewDocument(() => {
      window.vibrateCalls = 0;
      window.persistCalls = 0;
      navigator.vibrate = () => ++window.vibrateCalls > 0;
      if (navigator.storage) navigator.storage.persist = async () => ++window.persistCalls > 0;
    });
    // The bot crashes cars (each a pulse of the motor) before any touch.
    await page.goto(server.url + "?bot=1&level=3&levels=1&bot-mistakes=0.5");
    await started(page);
    await page.waitForFunction(() => window.tarvikProbe().crashed > 0, { timeout: 90000, polling: 200 });
    assert.equal(await page.evaluate(() => window.vibrateCalls), 0);
    assert.equal(await page.evaluate(() => window.persistCalls), 0);
    await page.goto(server.url);
    await started(page);
    await sleep(1500);
    // The vibration switch, top left beside the sound's, off and on again: on, it gives a pulse.
    await page.touchscreen.tap(360 * 0.22, 640 * 0.06);
    await sleep(700);
    await page.touchscreen.tap(360 * 0.22, 640 * 0.06);
    await page.waitForFunction(() => window.vibrateCalls > 0, { timeout: 5000 });
    assert.equal(await page.evaluate(() => window.persistCalls), 1);
    assert.ok(!page.errors.some((e) => /vibrate/.test(e)), page.errors.join("\n"));
    await page.browserContext().close();
  });
});
