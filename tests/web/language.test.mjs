// The page and the game in English or Chinese: the address's ?lang=, an embedding host's
// TarvikHost.language, the browser's languages, in that order.
//   node --test tests/web/        (scripts/test --web builds build-web/ and runs this)
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { browser, canvasPixels, desktopPage, isOrange, probe, server, serveSiteToABrowser, sleep, started } from "./harness.mjs";

serveSiteToABrowser();

// A page whose browser reads `languages` first and, when `host` is given, an embedding host that
// names that language.
async function openPage(query, languages, host) {
  const page = await desktopPage(browser, 540, 960);
  await page.evaluateOnNewDocument((languages, host) => {
    Object.defineProperty(navigator, "languages", { get: () => languages });
    Object.defineProperty(navigator, "language", { get: () => languages[0] });
    if (host !== null) {
      window.TarvikHost = {
        language: host,
        send: () => {},
        getVideoFlag: () => false,
        getIntersFlag: () => false,
        getBigNativeFlag: () => false,
        isSupportExit: () => false,
        reqeustChannelValue: () => "",
      };
    }
  }, languages, host);
  await page.goto(server.url + query);
  await started(page);
  return page;
}

describe("the language of the page and the game", () => {
  const cases = [
    // query, browser's languages, host's language (null: no host), expected
    ["?lang=en", ["zh-CN"], null, "en"],
    ["", ["zh-CN", "en"], "en", "en"],
    ["?lang=zh", ["en-US"], "en", "zh"],
    ["", ["en-GB", "zh-CN"], null, "en"],
    ["", ["zh-TW"], null, "zh"],
    ["", ["fr-FR"], "zh-CN", "zh"],
  ];
  for (const [query, languages, host, expected] of cases) {
    test(`${query || "no option"}, browser ${languages.join(",")}, host ${host}: ${expected}`, async () => {
      const page = await openPage(query, languages, host);
      await sleep(1000);
      assert.equal((await probe(page)).language, expected, "the game's texts");
      assert.equal(await page.evaluate(() => TarvikTexts.language()), expected, "the page's own messages");
      assert.equal(await page.evaluate(() => document.documentElement.lang), expected === "en" ? "en" : "zh-CN");
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });
  }

  test("in English the menu draws its buttons where they stand in Chinese, and the page's texts are English", async () => {
    const page = await openPage("?lang=en", ["zh-CN"], "en");
    await sleep(1500);
    const shot = await canvasPixels(page);
    const at = (fx, fy) => shot.at(Math.floor(fx * shot.width), Math.floor(fy * shot.height));
    assert.ok(isOrange(at(0.86, 0.83)), `garage button on the right: ${at(0.86, 0.83)}`);
    assert.equal(await page.evaluate(() => TarvikTexts.get("page.other_tab")), "The game is already open in another tab.");
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });

  test("?lang= of neither language is refused as the desktop's option is", async () => {
    const page = await desktopPage(browser, 360, 640);
    await page.goto(server.url + "?lang=fr");
    await page.waitForFunction(() => window.tarvikProblem || window.tarvikFirstFrame, { timeout: 30000 });
    assert.match((await page.evaluate(() => window.tarvikProblem)) || "", /--lang: fr not in \{zh,en\}/);
    await page.browserContext().close();
  });
});
