// Lighthouse's mobile report on the site, served as a static host serves it (precompressed copies
// when the browser accepts them): its performance score and the timings it is made of.
//   scripts/web --lighthouse       (LIGHTHOUSE names the lighthouse command; the report is kept in
//                                   build-web/lighthouse.json)
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { build, serve, site } from "../../tests/web/harness.mjs";

const server = await serve(site);
const report = path.join(build, "lighthouse.json");
const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
// Not a synchronous run: the server answers from this process.
const lighthouse = spawn(process.env.LIGHTHOUSE || "lighthouse", [server.url, "--form-factor=mobile", "--throttling-method=devtools",
  "--only-categories=performance", "--output=json", `--output-path=${report}`, `--chrome-flags=${flags.join(" ")}`, "--quiet"],
{ stdio: "inherit", env: { ...process.env, CHROME_PATH: process.env.CHROMIUM || "/usr/bin/chromium" } });
const status = await new Promise((resolve) => lighthouse.on("exit", resolve));
await server.stop();
if (status !== 0) throw new Error(`lighthouse ended with ${status}`);
const result = JSON.parse(fs.readFileSync(report, "utf8"));
const audit = (name) => result.audits[name];
const seconds = (name) => (audit(name).numericValue / 1000).toFixed(2);
const tasks = audit("long-tasks")?.details?.items || [];
const figures = {
  lighthouse_performance: Math.round(result.categories.performance.score * 100),
  lighthouse_fcp_s: seconds("first-contentful-paint"),
  lighthouse_lcp_s: seconds("largest-contentful-paint"),
  lighthouse_speed_index_s: seconds("speed-index"),
  lighthouse_tbt_ms: audit("total-blocking-time").numericValue.toFixed(0),
  lighthouse_cls: audit("cumulative-layout-shift").numericValue.toFixed(3),
  lighthouse_longest_task_ms: tasks.length ? Math.max(...tasks.map((t) => t.duration)).toFixed(0) : "0",
};
for (const [name, value] of Object.entries(figures)) console.log(`${name} ${value}`);
const failing = Object.values(result.audits).filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== "informative"
                                                       && a.scoreDisplayMode !== "notApplicable");
for (const a of failing) console.log(`  below 0.9: ${a.id} (${a.score}) ${a.displayValue || ""}`);
