// A run recorded on the desktop replays in the page (?replay=NAME) to the same state: the scripted run
// of tests/app/Determinism.cmake, whose digests tests/app/Determinism.digests holds, matches them
// frame by frame in wasm too.
//   node --test tests/web/        (scripts/test --web builds build-web/ and runs this)
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { browser, desktopPage, root, server, serveSiteToABrowser, site } from "./harness.mjs";

serveSiteToABrowser();

const desktop = path.join(root, "build/tarvik");
const name = "desktop-scripted-run.replay";

describe("a desktop recording in the page", { skip: !fs.existsSync(desktop) && "no desktop build" }, () => {
  let page, expected;
  before(async () => {
    // The scripted run, recorded by the desktop build; the script checks its digests against the file.
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-web-scripted-"));
    const run = spawnSync("cmake", [`-DTARVIK=${desktop}`, `-DWORK=${work}/run`, `-DKEEP=${path.join(site, name)}`,
                                    "-P", path.join(root, "tests/app/Determinism.cmake")], { encoding: "utf8" });
    fs.rmSync(work, { recursive: true, force: true });
    assert.equal(run.status, 0, run.stdout + run.stderr);
    expected = fs.readFileSync(path.join(root, "tests/app/Determinism.digests"), "utf8");
    page = await desktopPage(browser, 360, 640);
  });
  after(async () => {
    await page?.browserContext().close();
    fs.rmSync(path.join(site, name), { force: true });
  });

  test("replays to the digests of every frame the recording checks", async () => {
    await page.goto(server.url + "?replay=" + name);
    await page.waitForFunction(() => window.tarvikResult, { timeout: 120000, polling: 500 });
    const result = await page.evaluate(() => window.tarvikResult);
    const frames = Number(/^end (\d+) /m.exec(expected)[1]);
    assert.ok(page.lines.some((line) => line.includes(`Replay matched its recording over ${frames} frames`)),
              page.lines.filter((line) => /replay|differ|parted/i.test(line)).join("\n"));
    assert.equal(result.status, 0);
    assert.ok(result.summary.levels_won >= 1 && result.summary.continues >= 1, JSON.stringify(result.summary));
    assert.deepEqual(page.errors, []);
  });

  test("a replay takes no other options, and only a file of the site", async () => {
    for (const [query, problem] of [["?replay=" + name + "&bot=1", /brings its own options/],
                                    ["?replay=../x", /the name of a file of this site/]]) {
      await page.goto(server.url + query);
      await page.waitForFunction(() => window.tarvikProblem, { timeout: 20000 });
      assert.match(await page.evaluate(() => window.tarvikProblem), problem);
    }
  });
});
