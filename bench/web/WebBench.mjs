// The browser build's figures, one `name value unit` line each (scripts/bench web):
//   web_download_gzip_kb        everything the first visit downloads, each file gzip-compressed
//   web_first_frame_ms          navigation to the first drawn frame on localhost (median of 3 fresh visits)
//   web_frame_script_ms_median  time inside the animation-frame callback: the bot on level 40, pixel
//   web_frame_script_ms_p99     ratio 2 (360x640 CSS pixels), the CPU throttled 4x (a mid-range phone)
//   web_fps_level40             frames per second over 20 s of that run at the default quality
//   web_longest_task_ms         the longest task in those 20 s (0: none over 50 ms, the browser's long-task floor)
//   web_startup_longest_task_ms the longest task from the navigation to the first frame, at that throttle
//   web_compiles_in_play        shaders compiled in those 20 s (the level was loaded 5 s before)
// TARVIK_WEB_PROFILE=1 adds a CPU profile of 10 s more of that run: the ten functions of most self time.
// Chromium draws WebGL on SwiftShader here (the CPU), so frame rates say little about a phone's GPU.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { desktopPage, launch, phonePage, serve, sleep, started } from "../../tests/web/harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = path.resolve(root, process.env.TARVIK_WEB_BUILD || "build-web", "site");
const figure = (name, value, unit) => console.log(`${name} ${value} ${unit}`);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

// Ten seconds of the page's CPU profile: self time per function, the ten costliest as `#` lines.
async function profile(session, seconds) {
  await session.send("Profiler.enable");
  await session.send("Profiler.setSamplingInterval", { interval: 200 });
  await session.send("Profiler.start");
  await sleep(seconds * 1000);
  const { profile: taken } = await session.send("Profiler.stop");
  const byNode = new Map(taken.nodes.map((node) => [node.id, node]));
  const self = new Map();
  taken.samples.forEach((id, i) => {
    const frame = byNode.get(id).callFrame;
    const name = `${frame.functionName || "(anonymous)"} ${path.basename(frame.url || "")}`.trim();
    self.set(name, (self.get(name) || 0) + (taken.timeDeltas[i] || 0) / 1000);
  });
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  console.log(`# profile: ${seconds} s of level 40 at the 4x throttle, self time per function`);
  for (const [name, ms] of [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 10))
    console.log(`#   ${ms.toFixed(0).padStart(6)} ms ${((100 * ms) / total).toFixed(1).padStart(5)} %  ${name}`);
}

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
    window.tarvikLongTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.tarvikLongTasks.push([entry.startTime, entry.duration]);
    }).observe({ type: "longtask", buffered: true });
    window.tarvikCompiles = 0;
    const compile = WebGL2RenderingContext.prototype.compileShader;
    WebGL2RenderingContext.prototype.compileShader = function (shader) {
      window.tarvikCompiles++;
      return compile.call(this, shader);
    };
  });
  const session = await page.createCDPSession();
  await session.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.goto(server.url + "?bot=1&level=40");
  await started(page, 120000);
  await sleep(5000); // the level is built and the bot plays
  const mark = await page.evaluate(() => {
    window.tarvikFrameScript.length = 0;
    window.tarvikCompilesAtMark = window.tarvikCompiles;
    return performance.now();
  });
  const seconds = 20;
  await sleep(seconds * 1000);
  const run = await page.evaluate(() => ({ times: window.tarvikFrameScript.slice(), tasks: window.tarvikLongTasks.slice(),
                                           firstFrame: window.tarvikFirstFrame,
                                           compiles: window.tarvikCompiles - window.tarvikCompilesAtMark }));
  const longest = (tasks) => tasks.reduce((most, [, duration]) => Math.max(most, duration), 0);
  figure("web_frame_script_ms_median", median(run.times).toFixed(2), "ms");
  figure("web_frame_script_ms_p99", percentile(run.times, 0.99).toFixed(2), "ms");
  figure("web_fps_level40", (run.times.length / seconds).toFixed(1), "fps");
  figure("web_longest_task_ms", longest(run.tasks.filter(([start]) => start >= mark)).toFixed(0), "ms");
  figure("web_startup_longest_task_ms", longest(run.tasks.filter(([start]) => start < run.firstFrame)).toFixed(0), "ms");
  figure("web_compiles_in_play", run.compiles, "compiles");
  if (process.env.TARVIK_WEB_PROFILE) await profile(session, 10);
  console.log(`# load average after the run ${os.loadavg()[0].toFixed(1)}`);
} finally {
  await browser.close();
  await server.stop();
}
