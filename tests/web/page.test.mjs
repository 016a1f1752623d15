// The game's page in a real browser (Debian's chromium, WebGL 2 on SwiftShader): the menu as drawn,
// touch on phone-shaped screens, rotation, the options in the address, the offline copy, sound and
// the back button.
//   node --test tests/web/        (scripts/test --web builds build-web/ and runs this)
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { browser, build, canvasPixels, desktopPage, isBlueSky, isOrange, jsonLines, phonePage, probe, root, server,
         serveSiteToABrowser, site, sleep, started } from "./harness.mjs";

serveSiteToABrowser();

describe("the main menu", () => {
  test("loads with no console error and draws the sky, the title and the buttons where they belong", async () => {
    const page = await desktopPage(browser, 540, 960);
    await page.goto(server.url);
    await started(page);
    await sleep(1500);
    const shot = await canvasPixels(page);
    const at = (fx, fy) => shot.at(Math.floor(fx * shot.width), Math.floor(fy * shot.height));
    assert.ok(isBlueSky(at(0.5, 0.05)), `sky at the top: ${at(0.5, 0.05)}`);
    assert.ok(isBlueSky(at(0.05, 0.4)), `sky at the left: ${at(0.05, 0.4)}`);
    // The white title "Tarvik" across the upper middle.
    let white = 0;
    for (let x = 0.3; x < 0.7; x += 0.005) for (let y = 0.12; y < 0.2; y += 0.005) {
      const [r, g, b] = at(x, y);
      if (r > 235 && g > 235 && b > 235) white++;
    }
    assert.ok(white > 100, `title pixels: ${white}`);
    assert.ok(isOrange(at(0.86, 0.83)), `garage button on the right: ${at(0.86, 0.83)}`);
    const [sr, sg, sb] = at(0.1, 0.045); // the sound switch's white card, top left
    assert.ok(sr > 220 && sg > 220 && sb > 220, `sound switch card: ${[sr, sg, sb]}`);
    const [br, bg, bb] = at(0.8, 0.97); // the simulated banner along the bottom, right of its caption
    assert.ok(br < 80 && bg < 80 && bb < 90, `banner: ${[br, bg, bb]}`);
    assert.deepEqual(page.errors, []);
    // The log's detail lines (the store channel, colour switches, vibration pulses) are for --verbose.
    const detail = page.lines.filter((line) => /change11111111111|Vibration: |^\[(info|detail)\]\s+Test$/.test(line));
    assert.deepEqual(detail, []);
    await page.browserContext().close();
  });

  test("the font has every character the game's sources show", () => {
    // Cut from the sources now and compared with what the build packed: a new text never shows a gap.
    const script = `
import sys
from fontTools.ttLib import TTFont
sys.path.insert(0, "${root}/web/tools")
import FontCharacters, glob
files = [f for d in ("engine", "game", "content", "platform") for e in ("cpp", "h", "txt")
         for f in glob.glob(f"${root}/{d}/**/*.{e}", recursive=True)]
wanted = set(FontCharacters.characters(files))
packed = set(TTFont("${build}/font/tarvik-ui.ttf").getBestCmap())
full = set(TTFont("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", fontNumber=0).getBestCmap())
missing = sorted(c for c in wanted if ord(c) in full and ord(c) not in packed)
print("".join(missing))`;
    const missing = execFileSync("/usr/bin/python3", ["-c", script], { encoding: "utf8" }).trim();
    assert.equal(missing, "", "characters of the texts missing from the packed font");
  });
});

describe("a phone-shaped screen", () => {
  for (const [width, height, ratio] of [[360, 640, 2], [390, 844, 3]]) {
    test(`${width}x${height} at ratio ${ratio}: a tap starts level 1 and a hold launches several cars`, async () => {
      const page = await phonePage(browser, width, height, ratio);
      await page.goto(server.url + "?analytics=1&ads=none");
      await started(page);
      const shown = Math.min(ratio, 2); // the page's cap on the pixel ratio
      await page.waitForFunction((w) => window.tarvikProbe().width === w, { timeout: 5000 }, width * shown);
      assert.equal((await probe(page)).height, height * shown);
      await sleep(1000);
      // A finger's tap lasts a few frames; the menu reads a held touch, so a zero-length one can fall
      // between two frames of a slow page.
      await page.touchscreen.touchStart(width / 2, height * 0.55);
      await sleep(120);
      await page.touchscreen.touchEnd();
      const startedLevel = async () => jsonLines(page).some((l) => l.event === "level_start" && l.params.level_number === 1);
      for (let i = 0; i < 50 && !(await startedLevel()); i++) await sleep(100);
      assert.ok(await startedLevel(), "level_start of level 1 reported");
      await sleep(2500); // the camera settles on the first platform
      await page.touchscreen.touchStart(width / 2, height * 0.6);
      await sleep(1500);
      await page.touchscreen.touchEnd();
      await sleep(4000);
      const state = await probe(page);
      // Level 1's first lot has two places: the hold fills it.
      assert.ok(state.parked + state.crashed >= 2, `cars that reached the lot or a train: ${JSON.stringify(state)}`);
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });
  }

  test("a rotation to landscape shows every board whole", async () => {
    const page = await phonePage(browser, 360, 640, 2);
    await page.goto(server.url);
    await started(page);
    await sleep(1000);
    await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => window.tarvikProbe().width === 1280, { timeout: 5000 });
    assert.equal((await probe(page)).height, 720);
    await sleep(1000);
    const shot = await canvasPixels(page);
    // The garage button is whole: orange inside the screen, none of it cut by an edge. (The left
    // third is left out: a board parked off screen for the portrait size shows there after any
    // resize, on the desktop too.)
    let orange = 0, onEdge = 0;
    for (let y = 0; y < shot.height; y += 2) for (let x = Math.floor(shot.width / 3); x < shot.width; x += 2) {
      if (!isOrange(shot.at(x, y))) continue;
      orange++;
      if (x < 2 || y < 2 || x >= shot.width - 2 || y >= shot.height - 2) onEdge++;
    }
    assert.ok(orange > 500, `garage button pixels: ${orange}`);
    assert.equal(onEdge, 0);
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });
});

describe("options in the address", () => {
  for (const [query, line] of [["?level=-1", /level/], ["?quality=ultra", /quality/], ["?bot=2", /bot: expected 1 or 0/],
                               ["?data-dir=/x", /data-dir: not an option of the page/], ["?speed=3", /speed/]]) {
    test(`${query} shows its one line and nothing runs`, async () => {
      const page = await desktopPage(browser, 360, 640);
      await page.goto(server.url + query);
      await page.waitForFunction(() => window.tarvikProblem || window.tarvikFirstFrame, { timeout: 30000 });
      const problem = await page.evaluate(() => window.tarvikProblem);
      assert.match(problem || "", line);
      assert.equal(await page.evaluate(() => window.tarvikFirstFrame), undefined);
      assert.match(await page.$eval("#message", (m) => m.textContent), line);
      await page.browserContext().close();
    });
  }
});

describe("offline", () => {
  test("after one visit the game starts with the network cut", async () => {
    const page = await desktopPage(browser, 360, 640);
    await page.goto(server.url);
    await started(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(500);
    server.server.offline = true;
    try {
      await page.setOfflineMode(true);
      await page.reload();
      await started(page);
      await sleep(500);
      const state = await probe(page);
      assert.ok(state.width > 0);
    } finally {
      server.server.offline = false;
    }
    await page.browserContext().close();
  });

  test("the page says so when the files fail to load or the browser lacks WebGL 2", async () => {
    const page = await desktopPage(browser, 360, 640);
    // A service worker of an earlier test would answer from its cache, past the interception.
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      if (request.url().endsWith("tarvik.wasm")) request.respond({ status: 404, body: "" });
      else request.continue();
    });
    await page.goto(server.url + "?a");
    await page.waitForFunction(() => window.tarvikProblem, { timeout: 20000 });
    assert.match(await page.$eval("#message", (m) => m.textContent), /tarvik\.wasm: HTTP 404/);
    await page.browserContext().close();

    const old = await desktopPage(browser, 360, 640);
    await old.evaluateOnNewDocument(() => {
      delete window.WebGL2RenderingContext;
    });
    await old.goto(server.url + "?b");
    await old.waitForFunction(() => window.tarvikProblem, { timeout: 20000 });
    assert.match(await old.$eval("#message", (m) => m.textContent), /WebGL 2/);
    await old.browserContext().close();
  });
});

describe("sound and the back button", () => {
  test("a suspended audio context is resumed by the first tap", async () => {
    // Headless chromium runs audio without a gesture; a phone's starts suspended. Suspend it here as
    // a phone would have it, and the page's touchend handler must bring it back.
    const page = await phonePage(browser, 360, 640, 2);
    await page.goto(server.url);
    await started(page);
    await page.evaluate(() => Promise.all(window.tarvikAudioContexts().map((context) => context.suspend())));
    assert.ok((await page.evaluate(() => window.tarvikAudioStates())).every((state) => state === "suspended"));
    await page.touchscreen.tap(180, 350);
    await page.waitForFunction(() => window.tarvikAudioStates().every((state) => state === "running"), { timeout: 5000 });
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });

  test("the back button opens the exit flow and the page stays", async () => {
    const page = await desktopPage(browser, 360, 640);
    await page.goto(server.url + "?host-log=1");
    await started(page);
    await sleep(1000);
    const url = page.url();
    await page.goBack();
    const asked = () => jsonLines(page).some((l) => l.query === "isSupportExit");
    for (let i = 0; i < 30 && !asked(); i++) await sleep(100);
    assert.ok(asked(), "the game asked the host whether it runs the exit flow");
    assert.equal(page.url(), url);
    await sleep(300);
    // The page pushed its entry again: a second press closes the host's dialog, a third opens it again.
    const count = jsonLines(page).filter((l) => l.query === "isSupportExit").length;
    assert.ok(jsonLines(page).some((l) => l.send === 8));
    await page.goBack();
    await sleep(500);
    await page.goBack();
    for (let i = 0; i < 30 && jsonLines(page).filter((l) => l.query === "isSupportExit").length === count; i++) await sleep(100);
    assert.ok(jsonLines(page).filter((l) => l.query === "isSupportExit").length > count);
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });
});
