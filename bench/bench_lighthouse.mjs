// Lighthouse's mobile audit of the site from tools/web.sh's nginx (its own phone: a 412 x 823
// screen at ratio 1.75, a 4x slower CPU, 1.6 Mbit/s and 150 ms round trips, simulated): the
// performance and best-practices scores against their budgets (90 and 100), the figures the
// performance score is made of, and every audit of the two that does not pass. Lighthouse is
// the one bench/lighthouse/package-lock.json pins; the browser is the system's Chromium.
//   (cd bench/lighthouse && npm ci) && node bench/bench_lighthouse.mjs [RUNS] [SITE_DIR]
// after tools/web.sh --build-only (SITE_DIR: another build of the site in its place).
import { createRequire } from "node:module";
import { serve } from "./site_server.mjs";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const here = new URL(".", import.meta.url).pathname;
const local = createRequire(join(here, "lighthouse/package.json"));
let lighthouse, launcher;
try {
  lighthouse = (await import(pathToFileURL(local.resolve("lighthouse")).href)).default;
  launcher = await import(pathToFileURL(local.resolve("chrome-launcher")).href);
} catch (e) {
  console.error(`bench_lighthouse: Lighthouse does not load (${e.message}): run (cd bench/lighthouse && npm ci)`);
  process.exit(2);
}
const runs = Number(process.argv[2] || 3);
const BUDGET = { performance: 90, "best-practices": 100 };

// tools/web.sh's nginx, stopped at the end.
const { port, stop: stopServer } = await serve(process.argv[3]);

const chromePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--no-first-run"];
if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");

const rows = [];
try {
  for (let i = 0; i < runs; i++) {
    const profile = mkdtempSync(join(tmpdir(), "zirhli-lighthouse-"));
    const chrome = await launcher.launch({ chromePath, chromeFlags: flags, userDataDir: profile });
    try {
      const result = await lighthouse(`http://127.0.0.1:${port}/`, {
        port: chrome.port, output: "json", logLevel: "error", onlyCategories: ["performance", "best-practices"] });
      const { categories, audits } = result.lhr;
      const score = (c) => Math.round(categories[c].score * 100);
      const ms = (a) => Math.round(audits[a].numericValue);
      const failing = [];
      for (const c of ["performance", "best-practices"])
        for (const ref of categories[c].auditRefs) {
          const a = audits[ref.id];
          if (ref.weight > 0 || c === "best-practices")
            if (a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== "informative") failing.push(`${ref.id} ${a.displayValue || a.score}`);
        }
      const row = { performance: score("performance"), "best-practices": score("best-practices"),
                    fcp: ms("first-contentful-paint"), lcp: ms("largest-contentful-paint"), tbt: ms("total-blocking-time"),
                    si: ms("speed-index"), cls: audits["cumulative-layout-shift"].numericValue };
      rows.push(row);
      console.log(`run ${i + 1}: performance ${row.performance}, best practices ${row["best-practices"]}; ` +
                  `first paint ${row.fcp} ms, largest paint ${row.lcp} ms, blocking ${row.tbt} ms, speed index ${row.si} ms, ` +
                  `layout shift ${row.cls.toFixed(3)}`);
      if (failing.length) console.log(`  not passing: ${failing.join("; ")}`);
      // The page thread's longest tasks as Lighthouse sees them (at its 4x), when they began, and
      // the script each is put down to.
      const tasks = ((audits["long-tasks"].details || {}).items || []).slice(0, 6);
      const script = (t) => String(t.url || "").split("/").pop().replace(/\.[0-9a-f]{10}\./, ".");
      console.log(`  longest tasks: ${tasks.map((t) => `${Math.round(t.duration)} ms at ${Math.round(t.startTime)} (${script(t)})`).join(", ") || "none"}`);
    } finally {
      await chrome.kill();
      rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  await stopServer();
}
const median = (k) => rows.map((r) => r[k]).sort((a, b) => a - b)[Math.floor(rows.length / 2)];
const verdict = (k) => `${median(k)} (${median(k) >= BUDGET[k] ? "within" : "UNDER"} ${BUDGET[k]})`;
console.log(`median of ${rows.length}: performance ${verdict("performance")}, best practices ${verdict("best-practices")}, ` +
            `largest paint ${median("lcp")} ms, blocking ${median("tbt")} ms`);
