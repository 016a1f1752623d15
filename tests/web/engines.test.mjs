// The game in each engine a phone's browser is built on (Chromium, Firefox, WebKit), side by side:
// the menu draws with no page error, a tap starts level 1 and a hold launches cars, the bot wins a
// level, and a reload keeps the level reached.
//   node --test tests/web/        (scripts/test --web builds build-web/ and runs this)
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { decodePng, isBlueSky, serve, site } from "./harness.mjs";
import { engines, pageWatch } from "./engines.mjs";

const width = 360, height = 640;
let server;
before(async () => {
  server = await serve(site, { inject: pageWatch });
});
after(() => server?.stop());

const jsonLines = (lines) => lines.flatMap((line) => {
  try {
    return line.startsWith("{") ? [JSON.parse(line)] : [];
  } catch {
    return [];
  }
});

async function started(tab, timeout = 30000) {
  await tab.waitFor("window.tarvikFirstFrame || window.tarvikProblem", timeout);
  assert.equal(await tab.eval("window.tarvikProblem || null"), null);
}
const level = (tab) => tab.eval(`JSON.parse(Module.FS.readFile("/data/settings.json", { encoding: "utf8" })).currentLevelID || 0`);

describe("three browser engines", { concurrency: true }, () => {
  for (const engine of engines) {
    test(engine.name, { skip: engine.missing, timeout: 300000 }, async (t) => {
      const first = await engine.open(width, height);
      t.diagnostic(`${engine.name}: ${first.version}`);
      try {
        const tab = first;
        await tab.goto(server.url + "?analytics=1&ads=none");
        await started(tab);
        const [w, h] = await tab.eval("[innerWidth, innerHeight]"); // WebKit's window keeps a size of its own
        await tab.waitFor("window.tarvikProbe().width > 0");
        await new Promise((resolve) => setTimeout(resolve, 1500));
        assert.deepEqual(await tab.eval("window.tarvikErrors"), [], "the menu's page errors");
        const shot = decodePng(await tab.screenshot());
        assert.ok(isBlueSky(shot.at(Math.floor(shot.width / 2), Math.floor(shot.height * 0.05))), "the menu's sky drawn");

        await tab.click(w / 2, h * 0.55);
        await tab.waitFor(`window.tarvikLines.some((line) => line.includes('"level_start"'))`, 10000);
        const start = jsonLines(await tab.eval("window.tarvikLines")).find((l) => l.event === "level_start");
        assert.equal(start.params.level_number, 1);
        await new Promise((resolve) => setTimeout(resolve, 2500)); // the camera settles on the first platform
        await tab.hold(w / 2, h * 0.6, 1500);
        await tab.waitFor("window.tarvikProbe().parked + window.tarvikProbe().crashed >= 2", 15000);
      } finally {
        await first.close();
      }
      // A browser of its own for the bot (WebKit starts no second page after a first one played, below).
      const tab = await engine.open(width, height);
      try {
        await tab.goto(server.url + "?bot=1&levels=1");
        await started(tab);
        await tab.waitFor("window.tarvikResult", 200000);
        const result = await tab.eval("window.tarvikResult");
        assert.equal(result.status, 0);
        assert.equal(result.summary.levels_won, 1);
        await tab.waitFor("(window.tarvikSyncs || 0) >= 2", 20000);

        // WebKitGTK 2.50 kept an IndexedDB transaction of a page left while syncing open for good, so
        // the next page's start waited behind it; the page's own writer (time-outs, a fresh connection)
        // gets past it.
        await t.test("a reload keeps the level reached", async () => {
          await tab.goto(server.url);
          await started(tab);
          assert.equal(await level(tab), 1, "the level reached, after a reload");
          assert.deepEqual(await tab.eval("window.tarvikErrors"), []);
        });
      } finally {
        await tab.close();
      }
    });
  }
});
