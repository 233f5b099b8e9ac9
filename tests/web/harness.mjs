// What the browser tests share: their checks and how they report, the system's Chromium with the
// flags every test launches it with, a phone's context, the game's probes and controls through the
// page's Module, the site's server (a static one, or tools/web.sh's nginx), a board server, free
// loopback ports, and a run's recording replayed by the native simulator.
import { chromium } from "playwright-core";
import { execFileSync, spawn } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { get } from "node:http";
import { createServer } from "node:net";
import { join, resolve } from "node:path";

export { serveSite } from "./static_server.mjs";

export const repo = resolve(new URL(".", import.meta.url).pathname, "../..");

// Every check prints a line; `failures` holds those that failed, `finish` ends the test with them.
export function checks() {
  const failures = [];
  const check = (ok, what) => {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failures.push(what);
  };
  const finish = () => {
    if (!failures.length) return;
    console.log(`${failures.length} failed`);
    process.exit(1);
  };
  return { check, failures, finish };
}

// The system's Chromium, rendering with SwiftShader, asking nothing of the network; `extra` flags
// after these. Root cannot use the sandbox.
export const chromiumPath = () => execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
export function chromiumArgs(extra = []) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", ...extra, "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}
export const launchBrowser = (extra = []) => chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs(extra) });
// A Turkish phone: 390 x 844 CSS px at pixel ratio 3, by touch.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                       locale: "tr-TR" };

// The game's probes (zy_probe), and waiting for one to read `value`.
export const probe = (page, expr) => page.evaluate((e) => Module.ccall("zy_probe", "string", ["string"], [e]), expr);
export const until = (page, expr, value, timeout, polling = 100) =>
  page.waitForFunction(([e, v]) => Module.ccall("zy_probe", "string", ["string"], [e]) === v, [expr, value],
                       { timeout, polling });
// A control's rectangle in CSS px and its centre; tapped (touch) or clicked (mouse) there.
export async function centre(page, name) {
  const r = await page.evaluate((n) => Module.ccall("zy_control_rect", "string", ["string"], [n]), name);
  if (!r) throw new Error(`the control ${name} is not on the screen`);
  const [x, y, w, h] = r.split(" ").map(Number);
  return { x: x + w / 2, y: y + h / 2, w, h };
}
export async function tap(page, name) {
  const c = await centre(page, name);
  await page.touchscreen.tap(c.x, c.y);
}
export async function click(page, name) {
  const c = await centre(page, name);
  await page.mouse.click(c.x, c.y);
}
// The page's first frame drawn (its loading screen gone).
export const gameUp = (page, timeout = 60000) =>
  page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout });
export const item = (page, key) => page.evaluate((k) => window.localStorage.getItem(k), key);

// A recording's end line, the frames it names, and its end as the native simulator replays it.
export const endLine = (text) => (text.match(/^# end: .*$/m) || [""])[0];
export const framesOf = (text) => (endLine(text).match(/^# end: (\d+) frames/) || [])[1];
export function replayedEnd(sim, text, work) {
  writeFileSync(join(work, "replayed.tl"), text);
  execFileSync(sim, ["--quiet", "--timeline", join(work, "replayed.tl"), "--frames", framesOf(text) || "1",
                     "--record", join(work, "again.tl")]);
  return endLine(readFileSync(join(work, "again.tl"), "utf8"));
}

export const freePort = () => new Promise((ok) => {
  const s = createServer().listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => ok(p)); });
});
// One GET: its status, headers and body (a Buffer).
export function fetchRaw(url, headers = {}) {
  return new Promise((ok, fail) => {
    const req = get(url, { headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on("error", fail);
  });
}

// A child process serving on a loopback port, once `url` answers; stop() ends it (SIGTERM) and
// waits. Throws when it stops first or does not answer in 10 s.
// What it writes goes on to this process's own output and is kept in `output()`.
async function serving(command, args, url, what) {
  const child = spawn(command, args, { stdio: ["ignore", "pipe", "pipe"] });
  let text = "";
  child.stdout.on("data", (d) => { text += d; process.stdout.write(d); });
  child.stderr.on("data", (d) => { text += d; process.stderr.write(d); });
  const output = () => text;
  const exited = new Promise((ok) => child.once("exit", ok));
  const stop = async () => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    child.kill("SIGTERM");
    await exited;
  };
  for (let i = 0; i < 100; i++) {
    if (await fetchRaw(url).then(() => true, () => false)) return { child, stop, output };
    if (child.exitCode !== null) break;
    await new Promise((ok) => setTimeout(ok, 100));
  }
  await stop();
  throw new Error(`${what} did not serve`);
}
// tools/web.sh's nginx serving `site` on `port`, its /api/ going to the board at `board` (HOST:PORT).
export const startWebSh = (port, site, board) =>
  serving("bash", [join(repo, "tools/web.sh"), "--serve-only", "--port", String(port), "--site", site, "--board", board],
          `http://127.0.0.1:${port}/`, "tools/web.sh");
// zirhli-board on `port` with its SQLite database at `db`; `extra` options after.
export const startBoard = (binary, port, db, extra = []) =>
  serving(binary, ["--listen", `127.0.0.1:${port}`, "--db", `sqlite:${db}`, ...extra],
          `http://127.0.0.1:${port}/api/health`, "zirhli-board");
