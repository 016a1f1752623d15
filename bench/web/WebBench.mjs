// The browser build's figures, one `name value unit` line each (scripts/bench web):
//   web_download_gzip_kb        everything the first visit downloads, each file gzip-compressed
//   web_first_frame_ms          navigation to the first drawn frame on localhost (median of 3 fresh visits)
//   web_frame_script_ms_median  time inside the animation-frame callback: the bot on level 40, pixel
//   web_frame_script_ms_p99     ratio 2 (360x640 CSS pixels), the CPU throttled 4x (a mid-range phone)
//   web_fps_level40             frames per second over 20 s of that run at the default quality
// Chromium draws WebGL on SwiftShader here (the CPU), so frame rates say little about a phone's GPU.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { desktopPage, launch, phonePage, serve, sleep, started } from "../../tests/web/harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = path.join(root, process.env.TARVIK_WEB_BUILD || "build-web", "site");
const figure = (name, value, unit) => console.log(`${name} ${value} ${unit}`);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

const server = await serve(site);
const browser = await launch();
console.log(`# web (chromium on SwiftShader, ${os.cpus().length} processors, load average ${os.loadavg()[0].toFixed(1)})`);
try {
  // The first visit: every file asked for, the service worker's copies included (unique paths).
  const firstFrames = [];
  let downloaded = new Set();
  for (let visit = 0; visit < 3; visit++) {
    const page = await desktopPage(browser, 360, 640);
    const asked = new Set();
    page.on("request", (request) => asked.add(new URL(request.url()).pathname));
    await page.goto(server.url);
    await started(page);
    firstFrames.push(await page.evaluate(() => window.tarvikFirstFrame));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(500);
    if (visit === 0) downloaded = asked;
    await page.browserContext().close();
  }
  let gzipBytes = 0;
  for (const name of downloaded) {
    const file = path.join(site, name.endsWith("/") ? name + "index.html" : name);
    if (fs.existsSync(file)) gzipBytes += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  }
  figure("web_download_gzip_kb", (gzipBytes / 1024).toFixed(0), "KB");
  figure("web_first_frame_ms", median(firstFrames).toFixed(0), "ms");

  // Level 40 with the bot at pixel ratio 2, the CPU throttled 4x.
  const page = await phonePage(browser, 360, 640, 2);
  await page.evaluateOnNewDocument(() => {
    const native = window.requestAnimationFrame.bind(window);
    window.tarvikFrameScript = [];
    window.requestAnimationFrame = (callback) => native((time) => {
      const start = performance.now();
      callback(time);
      window.tarvikFrameScript.push(performance.now() - start);
    });
  });
  const session = await page.createCDPSession();
  await session.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.goto(server.url + "?bot=1&level=40");
  await started(page, 120000);
  await sleep(5000); // the level is built and the bot plays
  await page.evaluate(() => { window.tarvikFrameScript.length = 0; });
  const seconds = 20;
  await sleep(seconds * 1000);
  const times = await page.evaluate(() => window.tarvikFrameScript.slice());
  figure("web_frame_script_ms_median", median(times).toFixed(2), "ms");
  figure("web_frame_script_ms_p99", percentile(times, 0.99).toFixed(2), "ms");
  figure("web_fps_level40", (times.length / seconds).toFixed(1), "fps");
  console.log(`# load average after the run ${os.loadavg()[0].toFixed(1)}`);
} finally {
  await browser.close();
  await server.stop();
}
