// The site's budgets on a phone's profile, against tools/web.sh's nginx: a 390 x 844 touch screen
// at pixel ratio 3, the CPU 4x slower, 1.6 Mbit/s down, 0.75 up and 150 ms round trips (the
// DevTools protocol's throttling). For each of RUNS fresh profiles: a cold visit, then a second
// visit in the same profile. Prints what a cold visit transfers (every byte the server sends, the
// service worker's downloads included, counted on a loopback relay between the browser and
// nginx) and the time from navigation to the first frame drawn, against the budgets:
// 400 KB cold, 5 s cold, 1.5 s on the second visit.
// Each visit's phases come from the page's performance marks (see docs/web.md).
//   node bench/bench_site_budget.mjs [RUNS] [SITE_DIR]
// after tools/web.sh --build-only (SITE_DIR: another build of the site to serve in its place, to
// compare two builds under the same load); uses tests/web's Playwright.
import { createRequire } from "node:module";
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const here = new URL(".", import.meta.url).pathname;
const repo = resolve(here, "..");
const { chromium } = createRequire(join(repo, "tests/web/package.json"))("playwright-core");
const runs = Number(process.argv[2] || 3);
const siteArgs = process.argv[3] ? ["--site", resolve(process.argv[3])] : [];
const BUDGET = { coldBytes: 400 * 1000, coldMs: 5000, warmMs: 1500 };

const freePort = () => new Promise((ok) => {
  const s = createServer().listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => ok(p)); });
});

// tools/web.sh's nginx, stopped at the end.
const nginxPort = await freePort();
const server = spawn("bash", [join(repo, "tools/web.sh"), "--serve-only", "--port", String(nginxPort), ...siteArgs],
                     { stdio: "ignore" });
const serverExit = new Promise((ok) => server.once("exit", ok));
for (let i = 0; i < 100; i++) {
  const up = await new Promise((ok) => { const c = connect(nginxPort, "127.0.0.1", () => { c.end(); ok(true); }); c.on("error", () => ok(false)); });
  if (up) break;
  await new Promise((ok) => setTimeout(ok, 100));
}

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
  // The worker's precache after the first frame: wait until it has everything.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await cdp.detach();
  return ms;
}

const rows = [];
const phases = [];
try {
  for (let i = 0; i < runs; i++) {
    const profile = mkdtempSync(join(tmpdir(), "zirhli-budget-"));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath, args, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    sent = 0;
    const coldMs = await visit(context);
    await new Promise((ok) => setTimeout(ok, 1500));  // the precache's last downloads
    const coldBytes = sent;
    sent = 0;
    const warmMs = await visit(context);
    const warmBytes = sent;
    await context.close();
    rmSync(profile, { recursive: true, force: true });
    rows.push({ coldBytes, coldMs, warmMs, warmBytes });
    console.log(`  cold: ${phases[phases.length - 2]}; second: ${phases[phases.length - 1]}`);
    console.log(`run ${i + 1}: cold ${(coldBytes / 1000).toFixed(1)} KB, first frame ${(coldMs / 1000).toFixed(2)} s; ` +
                `second visit ${(warmBytes / 1000).toFixed(1)} KB, first frame ${(warmMs / 1000).toFixed(2)} s`);
  }
} finally {
  relay.close();
  server.kill("SIGTERM");
  await serverExit;
}
const median = (k) => rows.map((r) => r[k]).sort((a, b) => a - b)[Math.floor(rows.length / 2)];
const verdict = (v, budget) => (v <= budget ? "within" : "OVER");
console.log(`median of ${rows.length}: cold transfer ${(median("coldBytes") / 1000).toFixed(1)} KB ` +
            `(${verdict(median("coldBytes"), BUDGET.coldBytes)} 400 KB), cold first frame ${(median("coldMs") / 1000).toFixed(2)} s ` +
            `(${verdict(median("coldMs"), BUDGET.coldMs)} 5 s), second visit ${(median("warmMs") / 1000).toFixed(2)} s ` +
            `(${verdict(median("warmMs"), BUDGET.warmMs)} 1.5 s)`);
