// The game inside a portal: web/portal-example.html from one site, in a frame of a fake portal page
// from another (tests/web/portal-host.html), which records every call the adapter passes on and
// steers the game through TarvikHost's pause(), resume() and setAudio().
//   node --test tests/web/        (scripts/test --web builds build-web/ and runs this)
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { launch, phonePage, root, serve, site, sleep } from "./harness.mjs";
import { pageWatch } from "./engines.mjs";

let gameSite, portalSite, browser;
before(async () => {
  // Two sites, as a portal and a game's host are: localhost and 127.0.0.1, on ports of their own.
  gameSite = await serve(site, { host: "localhost", inject: pageWatch, extra: { "/portal-example.html": path.join(root, "web/portal-example.html") } });
  portalSite = await serve(path.join(root, "tests/web"), { extra: { "/": path.join(root, "tests/web/portal-host.html") } });
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await gameSite?.stop();
  await portalSite?.stop();
});

// The portal's page with the game in its frame, started.
async function portalWithGame(query) {
  const page = await phonePage(browser, 360, 640, 2);
  const game = `${gameSite.url}portal-example.html${query}`;
  await page.goto(`${portalSite.url}?game=${encodeURIComponent(game)}`);
  const frame = await (await page.waitForSelector("iframe")).contentFrame();
  await frame.waitForFunction(() => window.tarvikFirstFrame || window.tarvikProblem, { timeout: 60000 });
  assert.equal(await frame.evaluate(() => window.tarvikProblem || null), null);
  return { page, frame, calls: () => page.evaluate(() => window.calls) };
}
const lifecycle = (calls) => calls.filter(([kind]) => kind === "lifecycle").map(([, name, detail]) => [name, detail]);
const gameTime = (frame) => frame.evaluate(() => window.tarvikProbe().time);
const audio = (frame) => frame.evaluate(() => window.tarvikAudioStates());

describe("in a portal's cross-origin frame", () => {
  test("the life cycle of a run with a pause, a crash, a continue and a win; pause() holds the game and its sound", async () => {
    const { page, frame, calls } = await portalWithGame("?bot=1&level=3&levels=1&bot-mistakes=0.5");
    await page.waitForFunction(() => window.calls.some(([kind, name]) => kind === "lifecycle" && name === "gameplayStart"),
                               { timeout: 60000, polling: 100 });
    await page.evaluate(() => window.command("pause"));
    await sleep(300);
    const pausedAt = await gameTime(frame);
    assert.ok((await audio(frame)).every((state) => state !== "running"), "no sound while paused");
    await sleep(2500);
    assert.equal(await gameTime(frame), pausedAt, "game time stands still");
    await page.evaluate(() => window.command("resume"));
    // The video the game asks for after its crash: held and silent until the portal answers.
    await page.waitForFunction(() => window.calls.some(([kind, code]) => kind === "send" && code === 5), { timeout: 120000, polling: 50 });
    const waitingAt = await gameTime(frame);
    assert.ok((await audio(frame)).every((state) => state !== "running"), "no sound while the ad plays");
    await sleep(200);
    assert.equal(await gameTime(frame), waitingAt, "game time stands still while the ad plays");
    await frame.waitForFunction(() => window.tarvikResult, { timeout: 180000, polling: 500 });
    const { summary } = await frame.evaluate(() => window.tarvikResult);
    assert.ok(summary.continues >= 1, "a continue after a crash");
    assert.equal(summary.levels_won, 1);
    assert.ok(summary.wall_seconds - summary.game_seconds >= 2.5, `the pause is out of the game's time: ${JSON.stringify(summary)}`);

    const steps = lifecycle(await calls());
    const loading = steps.filter(([name]) => name === "loading").map(([, fraction]) => fraction);
    assert.ok(loading.length >= 3, `loading reported several times: ${loading}`);
    assert.deepEqual(loading, [...loading].sort((a, b) => a - b));
    assert.equal(loading.at(-1), 1);
    // Play starts once, and again after the pause and after each continue or restart; it stops as often.
    const runs = 2 + summary.continues + summary.restarts;
    assert.deepEqual(steps.filter(([name]) => name !== "loading").map(([name]) => name),
                     ["ready", ...Array(runs).fill(["gameplayStart", "gameplayStop"]).flat()]);
    // Each video was asked for between a crash's stop and the next start.
    const order = (await calls()).filter(([kind, code]) => kind === "lifecycle" || (kind === "send" && code === 5))
                                 .map(([kind, name]) => (kind === "send" ? "video" : name)).filter((name) => name !== "loading");
    order.forEach((name, i) => name === "video" && assert.deepEqual([order[i - 1], order[i + 1]], ["gameplayStop", "gameplayStart"]));
    assert.deepEqual(await frame.evaluate(() => window.tarvikErrors || []), []);
    await page.browserContext().close();
  });

  test("a tap inside the frame starts the sound; setAudio(false) mutes it and leaves the game's own switch", async () => {
    const { page, frame } = await portalWithGame("");
    await sleep(1000);
    // A phone starts its audio suspended until a gesture; headless Chromium does not, so suspend it.
    await frame.evaluate(() => Promise.all(window.tarvikAudioContexts().map((context) => context.suspend())));
    await page.touchscreen.tap(180, 60);
    await frame.waitForFunction(() => window.tarvikAudioStates().every((state) => state === "running"), { timeout: 5000 });
    const sound = () => frame.evaluate(() => JSON.parse(Module.FS.readFile("/data/settings.json", { encoding: "utf8" })).sfxEnabled);
    const before = await sound().catch(() => undefined);
    await page.evaluate(() => window.command("audio", false));
    await frame.waitForFunction(() => window.tarvikAudioStates().every((state) => state === "suspended"), { timeout: 5000 });
    await page.touchscreen.tap(180, 60); // a tap does not undo the host's mute
    await sleep(500);
    assert.ok((await audio(frame)).every((state) => state === "suspended"));
    await page.evaluate(() => window.command("audio", true));
    await frame.waitForFunction(() => window.tarvikAudioStates().every((state) => state === "running"), { timeout: 5000 });
    assert.equal(await sound().catch(() => undefined), before, "the game's sound switch as the player left it");
    await page.browserContext().close();
  });
});
