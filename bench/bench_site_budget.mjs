// The site's budgets on a phone's profile, against tools/web.sh's nginx: a 390 x 844 touch screen
// at pixel ratio 3, the CPU 4x slower, 1.6 Mbit/s down, 0.75 up and 150 ms round trips (the
// DevTools protocol's throttling). For each of RUNS fresh profiles: a cold visit, a second visit
// in the same tab, and a visit after the browser was closed and opened again on the same profile
// (a player reopening the installed app). Prints what a cold visit transfers (every byte the
// server sends, the service worker's downloads included, counted on a loopback relay between the
// browser and nginx), the time from navigation to the first frame drawn, and the longest task of
// the page's thread in the 4 s after the first frame (the start screen must answer a touch at
// once), against the budgets: 400 KB cold, 5 s cold, 1.5 s on the second visit and on the
// relaunched one, no task over 100 ms after the first frame.
// Each visit's phases come from the page's performance marks (see docs/web.md).
//   node bench/bench_site_budget.mjs [RUNS] [SITE_DIR]
// after tools/web.sh --build-only (SITE_DIR: another build of the site to serve in its place, to
// compare two builds under the same load); uses tests/web's Playwright.
import { createRequire } from "node:module";
import { serve } from "./site_server.mjs";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const here = new URL(".", import.meta.url).pathname;
const repo = resolve(here, "..");
const { chromium } = createRequire(join(repo, "tests/web/package.json"))("playwright-core");
const runs = Number(process.argv[2] || 3);
const BUDGET = { coldBytes: 400 * 1000, coldMs: 5000, warmMs: 1500, relaunchMs: 1500, taskMs: 100 };
const AFTER_FIRST_FRAME_MS = 4000;

// tools/web.sh's nginx, stopped at the end.
const { port: nginxPort, stop: stopServer } = await serve(process.argv[3]);

// The relay: every byte from nginx to the browser is counted.
let sent = 0;
const relay = createServer((browserSide) => {
  const nginxSide = connect(nginxPort, "127.0.0.1");
  nginxSide.on("data", (d) => { sent += d.length; });
  browserSide.pipe(nginxSide).pipe(browserSide);
  const close = () => { browserSide.destroy(); nginxSide.destroy(); };
  browserSide.on("error", close);
  nginxSide.on("error", close);
});
await new Promise((ok) => relay.listen(0, "127.0.0.1", ok));
const url = `http://127.0.0.1:${relay.address().port}/`;

const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
              "--disable-component-update", "--disable-sync"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");

// Every long task (over 50 ms) of the page's thread, as the browser reports them.
const watchLongTasks = () => {
  window.__longTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__longTasks.push([e.startTime, e.duration]);
  }).observe({ type: "longtask", buffered: true });
};
async function launch(profile) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, args, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await context.addInitScript(watchLongTasks);
  return context;
}

async function visit(context) {
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.goto(url, { waitUntil: "commit" });
  await page.waitForFunction(() => performance.getEntriesByName("zirhli-first-frame").length > 0, null,
                             { timeout: 120000, polling: 50 });
  const ms = await page.evaluate(() => performance.getEntriesByName("zirhli-first-frame")[0].startTime);
  // Every mark of the start, in the order they came ("zirhli-" left off).
  const marks = await page.evaluate(() => performance.getEntriesByType("mark").filter((m) => m.name.startsWith("zirhli-"))
    .sort((a, b) => a.startTime - b.startTime).map((m) => `${m.name.slice(7)} ${Math.round(m.startTime)}`));
  phases.push(marks.join(", "));
  // The start screen after the first frame: its longest task (the sounds' synthesis was one).
  await page.waitForTimeout(AFTER_FIRST_FRAME_MS);
  const task = await page.evaluate((from) => Math.round(Math.max(0, ...window.__longTasks
    .filter(([start]) => start >= from).map(([, d]) => d))), ms);
  tasks.push(task);
  // The worker's precache after the first frame: wait until it has everything.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await cdp.detach();
  return ms;
}

const rows = [];
const phases = [];
const tasks = [];
try {
  for (let i = 0; i < runs; i++) {
    const profile = mkdtempSync(join(tmpdir(), "zirhli-budget-"));
    let context = await launch(profile);
    sent = 0;
    const coldMs = await visit(context);
    await new Promise((ok) => setTimeout(ok, 1500));  // the precache's last downloads
    const coldBytes = sent;
    sent = 0;
    const warmMs = await visit(context);
    const warmBytes = sent;
    await context.close();
    context = await launch(profile);
    const relaunchMs = await visit(context);
    await context.close();
    rmSync(profile, { recursive: true, force: true });
    const [coldTask, warmTask, relaunchTask] = tasks.slice(-3);
    rows.push({ coldBytes, coldMs, warmMs, warmBytes, relaunchMs, task: Math.max(coldTask, warmTask, relaunchTask) });
    console.log(`  cold: ${phases[phases.length - 3]}; second: ${phases[phases.length - 2]}; relaunched: ${phases[phases.length - 1]}`);
    console.log(`run ${i + 1}: cold ${(coldBytes / 1000).toFixed(1)} KB, first frame ${(coldMs / 1000).toFixed(2)} s; ` +
                `second visit ${(warmBytes / 1000).toFixed(1)} KB, first frame ${(warmMs / 1000).toFixed(2)} s; ` +
                `relaunched ${(relaunchMs / 1000).toFixed(2)} s; longest task after the first frame ` +
                `${coldTask}, ${warmTask}, ${relaunchTask} ms`);
  }
} finally {
  relay.close();
  await stopServer();
}
const median = (k) => rows.map((r) => r[k]).sort((a, b) => a - b)[Math.floor(rows.length / 2)];
const verdict = (v, budget) => (v <= budget ? "within" : "OVER");
console.log(`median of ${rows.length}: cold transfer ${(median("coldBytes") / 1000).toFixed(1)} KB ` +
            `(${verdict(median("coldBytes"), BUDGET.coldBytes)} 400 KB), cold first frame ${(median("coldMs") / 1000).toFixed(2)} s ` +
            `(${verdict(median("coldMs"), BUDGET.coldMs)} 5 s), second visit ${(median("warmMs") / 1000).toFixed(2)} s ` +
            `(${verdict(median("warmMs"), BUDGET.warmMs)} 1.5 s), relaunched ${(median("relaunchMs") / 1000).toFixed(2)} s ` +
            `(${verdict(median("relaunchMs"), BUDGET.relaunchMs)} 1.5 s), longest task after the first frame ` +
            `${median("task")} ms (${verdict(median("task"), BUDGET.taskMs)} 100 ms; the most of any run ` +
            `${Math.max(...rows.map((r) => r.task))} ms)`);
