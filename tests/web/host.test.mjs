// The host bridge of a page that embeds the game (window.TarvikHost).
//   node --test tests/web/        (scripts/test --web builds build-web/ and runs this)
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { browser, desktopPage, jsonLines, server, serveSiteToABrowser, sleep, started } from "./harness.mjs";

serveSiteToABrowser();

describe("the host bridge of an embedding page", () => {
  test("window.TarvikHost hears the banner and, after a crash, the video; its answer continues the run", async () => {
    const page = await desktopPage(browser, 360, 640);
    await page.evaluateOnNewDocument(() => {
      window.hostSends = [];
      window.TarvikHost = {
        send: (code, msg) => window.hostSends.push([code, msg]),
        getVideoFlag: () => true,
        getIntersFlag: () => false,
        getBigNativeFlag: () => false,
        isSupportExit: () => false,
        reqeustChannelValue: () => "",
      };
    });
    await page.goto(server.url + "?bot=1&level=3&levels=1&bot-mistakes=0.5&host-log=1");
    await started(page);
    await page.waitForFunction(() => window.hostSends.some(([code]) => code === 5), { timeout: 120000, polling: 200 });
    const sends = await page.evaluate(() => window.hostSends);
    assert.deepEqual(sends.find(([code]) => code === 4), [4, "0"]);
    assert.equal(typeof (await page.evaluate(() => typeof window.TarvikHost.deliver)), "string");
    await sleep(500);
    // The game waits for the host's answer to every video it asks for: from now on each gets one.
    await page.evaluate(() => {
      const send = window.TarvikHost.send;
      window.TarvikHost.send = (code, msg) => {
        send(code, msg);
        if (code === 5) setTimeout(() => window.TarvikHost.deliver('{"type":7,"msg":"1"}'), 300);
      };
      window.TarvikHost.deliver('{"type":7,"msg":"1"}');
    });
    await page.waitForFunction(() => window.tarvikResult, { timeout: 120000, polling: 500 });
    const { summary } = await page.evaluate(() => window.tarvikResult);
    assert.equal(summary.continues, await page.evaluate(() => window.hostSends.filter(([code]) => code === 5).length));
    assert.equal(summary.levels_won, 1);
    // The host log went to the console, the answer included.
    assert.ok(jsonLines(page).some((l) => l.deliver === '{"type":7,"msg":"1"}'));
    assert.ok(jsonLines(page).some((l) => l.query === "getVideoFlag" && l.answer === true));
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });
});
