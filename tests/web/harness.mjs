// What the browser tests share: a static server for the site (build-web/site/) on a free port, and
// Debian's chromium driven by puppeteer-core, with WebGL 2 on SwiftShader (the CPU).
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";

const require = createRequire(import.meta.url);
const puppeteer = require("puppeteer-core");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
  ".replay": "application/x-ndjson",
};

// Serves the folder as a static host would, with the precompressed copy beside a file when the
// browser accepts it; stop() closes it. `offline` makes every request fail, as a cut network would
// for a page that has no service worker to answer; `folder` can be changed, as a deploy would;
// `lastModifiedOnly` sends Last-Modified (ten days ago) and no Cache-Control, as python's
// http.server does, which lets a browser keep a file as fresh by its own guess. Options: `host`
// ("localhost" makes a second site beside 127.0.0.1), `extra` (address path to a file outside the
// folder), `inject` (a script put at the top of every HTML page, for engines whose drivers cannot add
// one before the page's own).
export async function serve(folder, { host = "127.0.0.1", extra = {}, inject = "" } = {}) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    const served = server.folder || folder;
    let file = extra[url.pathname] || path.join(served, decodeURIComponent(url.pathname));
    if (!extra[url.pathname] && !file.startsWith(served)) file = served;
    if (file.endsWith("/")) file = path.join(file, "index.html");
    if (server.offline || !fs.existsSync(file)) {
      response.writeHead(server.offline ? 503 : 404);
      response.end();
      return;
    }
    const caching = server.lastModifiedOnly ? { "Last-Modified": new Date(Date.now() - 10 * 86400000).toUTCString() }
                                            : { "Cache-Control": "no-cache" };
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", ...caching,
                      "Vary": "Accept-Encoding" };
    let body = fs.readFileSync(file);
    const injected = inject && file.endsWith(".html");
    if (injected) body = Buffer.from(String(body).replace("<head>", `<head><script>${inject}</script>`));
    const accepted = injected ? "" : String(request.headers["accept-encoding"] || "");
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
        body = fs.readFileSync(file + suffix);
        headers["Content-Encoding"] = encoding;
        break;
      }
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, host === "localhost" ? "127.0.0.1" : host, resolve));
  return { server, url: `http://${host}:${server.address().port}/`, stop: () => new Promise((r) => server.close(r)) };
}

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
// The browser build, and in it the site: what a host serves.
export const build = path.join(root, process.env.TARVIK_WEB_BUILD || "build-web");
export const site = path.join(build, "site");

// The site's server and one browser for a test file: started before its tests, closed after them.
export let server, browser;
export function serveSiteToABrowser() {
  before(async () => {
    server = await serve(site);
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });
}

export async function launch(extraArgs = []) {
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--enable-webgl",
                "--ignore-gpu-blocklist", "--mute-audio", ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox"); // chromium refuses root otherwise
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args,
                            protocolTimeout: 240000 });
}

// A phone-shaped page: touch, mobile, its size and pixel ratio.
export async function phonePage(browser, width, height, ratio) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  return watch(page);
}

export async function desktopPage(browser, width = 540, height = 960) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  return watch(page);
}

// Keeps the console's lines on the page object: page.lines (all), page.errors (errors only).
function watch(page) {
  page.lines = [];
  page.errors = [];
  page.on("console", (message) => {
    page.lines.push(message.text());
    if (message.type() === "error") page.errors.push(message.text());
  });
  page.on("pageerror", (error) => page.errors.push(String(error)));
  return page;
}

// Waits until the game draws (its first frame), or says what the page showed instead.
export async function started(page, timeout = 60000) {
  await page.waitForFunction(() => window.tarvikFirstFrame || window.tarvikProblem, { timeout });
  const problem = await page.evaluate(() => window.tarvikProblem);
  if (problem) throw new Error("the page stopped: " + problem);
}

// The canvas as RGBA pixels, read back through a screenshot of the page.
export async function canvasPixels(page) {
  const png = await page.screenshot({ type: "png" });
  return decodePng(png);
}

// Seconds of game time since the page was started, from the console's frame count is not kept: wait in wall time.
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A small PNG reader (8-bit RGB or RGBA, no interlace), enough for screenshots.
import zlib from "node:zlib";
export function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const kind = buffer.toString("ascii", at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (kind === "IDAT") idat.push(data);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0, b = previous[x], c = x >= channels ? previous[x - channels] : 0;
      if (filter === 1) line[x] = (line[x] + a) & 255;
      else if (filter === 2) line[x] = (line[x] + b) & 255;
      else if (filter === 3) line[x] = (line[x] + ((a + b) >> 1)) & 255;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        line[x] = (line[x] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c)) & 255;
      }
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, data: out, at: (x, y) => [...out.subarray((y * width + x) * 4, (y * width + x) * 4 + 4)] };
}

// What the tests read off the page.
// Lines of the console that are JSON objects (host log, analytics, the bot's summary).
export const jsonLines = (page) => page.lines.flatMap((line) => {
  if (!line.startsWith("{")) return [];
  try {
    return [JSON.parse(line)];
  } catch {
    return [];
  }
});
export const probe = (page) => page.evaluate(() => window.tarvikProbe());
export const settings = (page) => page.evaluate(() => JSON.parse(Module.FS.readFile("/data/settings.json", { encoding: "utf8" })));
export const waitSyncs = (page, count) => page.waitForFunction((n) => (window.tarvikSyncs || 0) >= n, { timeout: 20000 }, count);
export const isBlueSky = ([r, g, b]) => b > 150 && b > r + 30;
export const isOrange = ([r, g, b]) => r > 200 && g > 100 && g < 190 && b < 80;
