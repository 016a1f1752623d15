// The three browser engines players meet, behind one small tab interface: Chromium and Firefox
// through puppeteer-core (Firefox over WebDriver BiDi), WebKitGTK through its WebDriver and the
// MiniBrowser. Firefox and WebKit draw WebGL 2 only on a display: a virtual one (Xvfb) is started here.
//   tab.eval(expression)   the expression's value (a promise is awaited)
//   tab.waitFor(expression, timeout)
//   tab.click(x, y), tab.hold(x, y, ms)   the mouse as the finger, in CSS pixels
//   tab.goto(url), tab.screenshot() (a PNG), tab.close()
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import { createRequire } from "node:module";
import { launch } from "./harness.mjs";

const require = createRequire(import.meta.url);
const puppeteer = require("puppeteer-core");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// Collects the page's errors and console lines where every driver can read them (a WebDriver session
// hears no console): the test server puts this at the top of each page.
export const pageWatch = `window.tarvikErrors = []; window.tarvikLines = [];
addEventListener("error", (e) => tarvikErrors.push(String(e.message)));
addEventListener("unhandledrejection", (e) => tarvikErrors.push(String(e.reason)));
for (const kind of ["log", "error"]) {
  const original = console[kind].bind(console);
  console[kind] = (...args) => {
    const line = args.map(String).join(" ");
    tarvikLines.push(line);
    if (kind === "error") tarvikErrors.push(line);
    original(...args);
  };
}`;

// Each engine, or why it cannot run here.
export const engines = [
  { name: "chromium", missing: !fs.existsSync(process.env.CHROMIUM || "/usr/bin/chromium") && "no /usr/bin/chromium", open: openChromium },
  { name: "firefox", missing: !fs.existsSync("/usr/bin/firefox-esr") && "no /usr/bin/firefox-esr", open: openFirefox },
  { name: "webkit", missing: !(fs.existsSync("/usr/bin/WebKitWebDriver") && fs.existsSync(miniBrowser)) && "no WebKitWebDriver or MiniBrowser",
    open: openWebKit },
];

// One virtual display for the whole file; it goes when the process does.
let display;
export function virtualDisplay() {
  display ||= startDisplay();
  return display;
}
async function startDisplay() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                     { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  process.on("exit", () => xvfb.kill());
  return new Promise((resolve, reject) => {
    xvfb.stdio[3].on("data", (data) => {
      xvfb.stdio[3].destroy();
      xvfb.unref(); // killed on the way out
      resolve(":" + String(data).trim());
    });
    xvfb.on("exit", (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
}

// Polls from here: the same wait for every driver.
async function waitFor(evaluate, expression, timeout = 60000) {
  const end = Date.now() + timeout;
  while (!(await evaluate(expression))) {
    if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${expression}`);
    await sleep(200);
  }
}

function puppeteerTab(browser, page, version) {
  const evaluate = (expression) => page.evaluate(expression);
  return {
    version,
    eval: evaluate,
    waitFor: (expression, timeout) => waitFor(evaluate, expression, timeout),
    goto: (url) => page.goto(url),
    screenshot: async () => Buffer.from(await page.screenshot({ type: "png" })),
    click: (x, y) => page.mouse.click(x, y),
    async hold(x, y, ms) {
      await page.mouse.move(x, y);
      await page.mouse.down();
      await sleep(ms);
      await page.mouse.up();
    },
    close: () => browser.close(),
  };
}

async function openChromium(width, height) {
  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  return puppeteerTab(browser, page, await browser.version());
}

async function openFirefox(width, height) {
  const browser = await puppeteer.launch({
    browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: false, protocolTimeout: 240000,
    env: { ...process.env, DISPLAY: await virtualDisplay() },
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport({ width, height });
  return puppeteerTab(browser, page, await browser.version());
}

const freePort = () => new Promise((resolve) => {
  const probe = net.createServer().listen(0, "127.0.0.1", () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// A WebDriver client of our own: the few commands the tests use, as plain HTTP.
async function openWebKit(width, height) {
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { stdio: "ignore", env: { ...process.env, DISPLAY: await virtualDisplay() } });
  process.on("exit", () => driver.kill());
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, { method, headers: { "Content-Type": "application/json" },
                                                body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await response.json();
    if (answer.value && answer.value.error) throw new Error(`WebDriver ${path}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  };
  let session;
  for (let i = 0; i < 50 && !session; i++) {
    try {
      session = await call("POST", "/session", { capabilities: { alwaysMatch: {
        "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] } } } });
    } catch (error) {
      if (!String(error).includes("fetch failed")) throw error;
      await sleep(100); // the driver is still starting
    }
  }
  const id = session.sessionId;
  const at = (path) => `/session/${id}${path}`;
  await call("POST", at("/window/rect"), { width, height });
  await call("POST", at("/timeouts"), { script: 240000 });
  const evaluate = (expression) => call("POST", at("/execute/sync"), { script: `return (${expression});`, args: [] });
  const pointer = (actions) => call("POST", at("/actions"), {
    actions: [{ type: "pointer", id: "finger", parameters: { pointerType: "mouse" }, actions }] });
  return {
    version: `WebKitGTK ${session.capabilities.browserVersion}`,
    eval: evaluate,
    waitFor: (expression, timeout) => waitFor(evaluate, expression, timeout),
    goto: (url) => call("POST", at("/url"), { url }),
    screenshot: async () => Buffer.from(await call("GET", at("/screenshot")), "base64"),
    click: (x, y) => pointer([{ type: "pointerMove", x: Math.round(x), y: Math.round(y) }, { type: "pointerDown", button: 0 },
                              { type: "pointerUp", button: 0 }]),
    hold: (x, y, ms) => pointer([{ type: "pointerMove", x: Math.round(x), y: Math.round(y) }, { type: "pointerDown", button: 0 },
                                 { type: "pause", duration: ms }, { type: "pointerUp", button: 0 }]),
    async close() {
      await call("DELETE", at("")).catch(() => {});
      driver.kill();
    },
  };
}
