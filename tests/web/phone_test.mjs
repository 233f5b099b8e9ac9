// The site as a phone gets it from tools/web.sh's nginx: the hashed files come back brotli-encoded
// with a year's immutable cache (index.html, the manifest and the worker with no-cache, anything
// else, a 404 above all, with no-store), every answer with the strict policy and no server
// version, /api/ passed to the board's server (never stored) or a quick 502 without one; in a
// normal (persistent) Chromium profile on a phone-sized touch screen at pixel ratio 3, the page is
// installable, its canvas is drawn at twice the CSS size at most, a run holds a screen wake lock
// that a pause lets go, a lost and restored WebGL context pauses the run and draws again, the run
// goes on and the vehicle's hits vibrate the phone (navigator.vibrate); a new build on the
// server waits while a run goes on and is taken whole at the next load; one found on the start
// screen is taken there, with a notice; the old build's files leave the cache; then, with the
// server stopped, a reload reaches the start screen from the service worker's cache and a run
// starts. Nothing is written on the console as an error.
//
// node phone_test.mjs SITE_DIR     (the repository's tools/web.sh serves it; nginx is stopped at the end)
import { chromium } from "playwright-core";
import { cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer as createHttpServer } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { brotliCompressSync, brotliDecompressSync, gzipSync } from "node:zlib";
import { PHONE, checks, chromiumArgs, chromiumPath, fetchRaw, freePort, gameUp, probe as probeOf, repo, startWebSh,
         tap as tapOn, until as untilOn } from "./harness.mjs";

const site = resolve(process.argv[2] || join(repo, "build/web/site"));
if (!existsSync(join(site, "sw.js"))) {
  console.error(`phone test: no site at ${site} (build the web preset first)`);
  process.exit(2);
}
if (site !== join(repo, "build/web/site")) {
  console.error(`phone test: tools/web.sh serves ${join(repo, "build/web/site")}, not ${site}`);
  process.exit(2);
}

const { check, failures } = checks();
const consoleErrors = [];

// --- tools/web.sh's nginx on a free loopback port ---------------------------------------------
const port = await freePort();
const base = `http://127.0.0.1:${port}/`;
let server = null;
// The board's server: a stand-in that answers every /api/ request and asks to be kept an hour.
const boardAsked = [];
const board = createHttpServer((req, res) => {
  boardAsked.push(req.url);
  res.writeHead(200, { "Content-Type": "application/json", "Cache-Control": "public, max-age=3600" });
  res.end('{"board":true}');
});
await new Promise((ok) => board.listen(0, "127.0.0.1", ok));
const boardAt = `127.0.0.1:${board.address().port}`;
const head = (path, headers = {}) => fetchRaw(base + path, headers);
async function startServer(folder = site, boardArg = boardAt) {
  server = await startWebSh(port, folder, boardArg);
}
async function stopServer() {
  if (server) await server.stop();
}

const profile = mkdtempSync(join(tmpdir(), "zirhli-phone-"));
// Later builds of the site (B, C): the page carries the build's mark, and the worker's list has
// the new page's revision and no longer the apple-touch icon.
const laterSites = [];
function writeLaterSite(mark) {
  const folder = mkdtempSync(join(tmpdir(), `zirhli-site-${mark}-`));
  laterSites.push(folder);
  cpSync(site, folder, { recursive: true });
  const put = (name, text) => {
    writeFileSync(join(folder, name), text);
    writeFileSync(join(folder, name + ".br"), brotliCompressSync(Buffer.from(text)));
    writeFileSync(join(folder, name + ".gz"), gzipSync(Buffer.from(text)));
  };
  put("index.html", readFileSync(join(site, "index.html"), "utf8").replace("<title>", `<meta name="zirhli-build" content="${mark}">\n<title>`));
  const apple = readdirSync(site).find((f) => f.startsWith("apple-touch-icon."));
  let sw = readFileSync(join(site, "sw.js"), "utf8");
  const list = sw.length;
  const revision = mark.toLowerCase().repeat(32);
  sw = sw.replace(/url:"index\.html",revision:"[0-9a-f]+"/, `url:"index.html",revision:"${revision}"`)
         .replace(new RegExp(`\\{url:"${apple.replace(/\./g, "\\.")}",revision:null\\},?`), "");
  if (sw.length === list || !sw.includes(`revision:"${revision}"`)) throw new Error("sw.js: its precache list is not where the test looks");
  put("sw.js", sw);
  return { folder, apple };
}
let context = null;
try {
  await startServer();

  // --- what the server sends ----------------------------------------------------------------------
  const hashed = readdirSync(site).filter((f) => /\.[0-9a-f]{10}\.[a-z]+$/.test(f));
  check(hashed.filter((f) => /^zirhli\..*\.(js|wasm|data)$/.test(f)).length === 3 && hashed.some((f) => /^icon-/.test(f)),
        `the game's files and icons have hashed names (${hashed.length})`);
  const types = { js: "text/javascript", css: "text/css", wasm: "application/wasm", data: "application/octet-stream", png: "image/png" };
  for (const f of hashed) {
    const r = await head(f, { "Accept-Encoding": "gzip, deflate, br" });
    const ext = f.split(".").pop();
    const compressible = ext !== "png";
    const same = compressible ? brotliDecompressSync(r.body).equals(readFileSync(join(site, f))) : r.body.equals(readFileSync(join(site, f)));
    check(r.status === 200 && (r.headers["content-type"] || "").startsWith(types[ext]) &&
          (!compressible || (r.headers["content-encoding"] === "br" && /accept-encoding/i.test(r.headers.vary || ""))) &&
          r.headers["cache-control"] === "public, max-age=31536000, immutable" && same,
          `${f}: ${r.headers["content-type"]}, ${r.headers["content-encoding"] || "as it is"}, ` +
          `Vary ${r.headers.vary}, ${r.headers["cache-control"]}`);
  }
  const gz = await head(hashed.find((f) => f.endsWith(".wasm")), { "Accept-Encoding": "gzip" });
  check(gz.headers["content-encoding"] === "gzip", "a browser without brotli gets the gzip copy");
  for (const f of ["", "index.html", "manifest.webmanifest", "sw.js"]) {
    const r = await head(f, { "Accept-Encoding": "br" });
    check(r.status === 200 && r.headers["cache-control"] === "no-cache" && r.headers["content-encoding"] === "br",
          `/${f}: ${r.headers["content-type"]}, ${r.headers["content-encoding"]}, ${r.headers["cache-control"]}`);
  }
  // The manifest's screenshots (the richer install dialog): one upright, one turned, both there.
  const manifest = JSON.parse(brotliDecompressSync((await head("manifest.webmanifest", { "Accept-Encoding": "br" })).body));
  const shots = manifest.screenshots || [];
  const shotsThere = await Promise.all(shots.map((x) => head(x.src).then((r) => r.status === 200)));
  check(shots.map((x) => x.form_factor).sort().join() === "narrow,wide" && shotsThere.every(Boolean),
        `the manifest has screenshots for the install dialog (${shots.map((x) => `${x.form_factor} ${x.sizes}`).join(", ")})`);
  // Whatever the answer: the strict policy, no server version; only a 200 is kept. A file a
  // deploy has not copied yet (or a rollback took away) must not stay missing in a browser.
  const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; frame-ancestors 'none'";
  const answers = [["", 200, "no-cache"], [hashed[0], 200, "public, max-age=31536000, immutable"],
                   ["zirhli.0000000000.wasm", 404, "no-store"], ["nothing-here.html", 404, "no-store"],
                   ["api/scores?top=10", 200, "no-store"]];
  for (const [path, status, cache] of answers) {
    const r = await head(path);
    check(r.status === status && r.headers["cache-control"] === cache &&
          (r.headers["content-security-policy"] || "").startsWith(POLICY) && r.headers.server === "nginx",
          `/${path}: ${r.status}, ${r.headers["cache-control"]}, Server "${r.headers.server}", ` +
          `policy ${r.headers["content-security-policy"] ? "sent" : "missing"}`);
  }
  const api = await head("api/scores?top=10");
  check(api.body.toString() === '{"board":true}' && boardAsked.includes("/api/scores?top=10"),
        `/api/ is the board's answer (${api.body.toString()}), asked as /api/scores?top=10`);
  // No board: a quick 502, never stored.
  await stopServer();
  const nowhere = await freePort();
  await startServer(site, `127.0.0.1:${nowhere}`);
  const askedAt = Date.now();
  const gone = await head("api/scores");
  const took = Date.now() - askedAt;
  check(gone.status === 502 && gone.headers["cache-control"] === "no-store" && took < 3000,
        `without a board /api/ is a ${gone.status} in ${took} ms, ${gone.headers["cache-control"]}`);
  await stopServer();
  await startServer();

  // --- the page in a normal profile on a phone ---------------------------------------------------------
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), args: chromiumArgs(["--autoplay-policy=no-user-gesture-required"]), ...PHONE });
  // The wake lock as a phone gives it (headless Chromium has no screen to keep awake).
  await context.addInitScript(() => {
    window.__wake = { requests: 0, held: 0 };
    const wakeLock = {
      request: async (type) => {
        window.__wake.requests++;
        window.__wake.held++;
        const listeners = [];
        return { type, released: false, addEventListener: (n, f) => listeners.push(f),
                 async release() { if (this.released) return; this.released = true; window.__wake.held--; listeners.forEach((f) => f()); } };
      },
    };
    Object.defineProperty(Navigator.prototype, "wakeLock", { configurable: true, get: () => wakeLock });
    // Every vibration the page asks of the phone, in milliseconds.
    window.__vibrations = [];
    const vibrate = Navigator.prototype.vibrate;
    Navigator.prototype.vibrate = function (pattern) {
      window.__vibrations.push(pattern);
      return vibrate.call(this, pattern);
    };
  });
  const page = context.pages()[0] || await context.newPage();
  const glWarnings = [];
  page.on("console", (m) => {
    if (m.type() === "error") consoleErrors.push(m.text());
    if (/WebGL: /.test(m.text())) glWarnings.push(m.text());
  });
  page.on("pageerror", (e) => consoleErrors.push(e.message));
  const probe = (e) => probeOf(page, e);
  const until = (expr, value, timeout = 15000) => untilOn(page, expr, value, timeout, 50);
  const firstFrame = () => gameUp(page, 90000);
  const tap = (name) => tapOn(page, name);
  const colours = async () => {
    const png = await page.screenshot({ type: "jpeg", quality: 90 });
    return png.length;  // a blank or one-colour canvas compresses to a few kilobytes
  };

  await page.goto(base + "?seed=7");
  await firstFrame();
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await context.newCDPSession(page);
  const installability = await cdp.send("Page.getInstallabilityErrors");
  check(installability.installabilityErrors.length === 0,
        `the page is installable (errors: ${JSON.stringify(installability.installabilityErrors)})`);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, ratio: window.devicePixelRatio };
  });
  check(canvas.ratio === 3 && canvas.w <= 2 * canvas.cssW && canvas.h <= 2 * canvas.cssH && canvas.w >= 2 * canvas.cssW - 1,
        `at pixel ratio ${canvas.ratio} the canvas is ${canvas.w} x ${canvas.h} for ${canvas.cssW} x ${canvas.cssH} CSS px`);

  // A run holds the screen awake; the pause lets it go, Devam takes it again.
  check((await page.evaluate(() => window.__wake.requests)) === 0, "no wake lock on the start screen");
  await tap("Ayarlar");
  await until("AyarlarPaneli.canvas.enabled", "true");
  check((await page.evaluate(() => Module.ccall("zy_control_rect", "string", ["string"], ["Titreşim"]))) !== "",
        "the settings offer the vibration switch (the phone can vibrate)");
  await tap("AyarlarKapat");
  await until("AyarlarPaneli.canvas.enabled", "false");
  await tap("Start");
  await until("int:Yürü", "1");
  await page.waitForFunction(() => window.__wake.held === 1, null, { timeout: 5000 }).catch(() => {});
  check((await page.evaluate(() => window.__wake.held)) === 1, "a run holds a screen wake lock");
  await tap("Duraklat");
  await until("paused", "true");
  await page.waitForFunction(() => window.__wake.held === 0, null, { timeout: 5000 }).catch(() => {});
  check((await page.evaluate(() => window.__wake.held)) === 0, "the pause lets it go");
  await tap("Devam");
  await until("paused", "false");

  // The WebGL context lost mid-run and given back: the run waits, the game draws again, Devam goes on.
  await page.waitForTimeout(500);
  const before = { time: Number(await probe("time")), score: await probe("Puan2.text.text") };
  await page.evaluate(() => {
    window.__lose = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.__lose.loseContext();
  });
  await until("paused", "true");
  const message = await page.evaluate(() => !document.getElementById("lost").hidden && document.getElementById("lost").textContent);
  check(/Grafikler kayboldu/.test(message || ""), `a lost context pauses the run and says so ("${(message || "").trim().split("\n").pop().trim()}")`);
  check((await page.evaluate(() => window.__wake.held)) === 0, "and lets the screen sleep");
  await page.waitForTimeout(300);
  await page.evaluate(() => window.__lose.restoreContext());
  await page.waitForFunction(() => document.getElementById("lost").hidden, null, { timeout: 10000 });
  const f0 = Number(await probe("frame"));
  await page.waitForFunction((f) => Number(Module.ccall("zy_probe", "string", ["string"], ["frame"])) > f + 5, f0, { timeout: 10000 });
  const drawn = await colours();
  check(drawn > 20000, `the restored context draws the game again (a ${drawn}-byte picture)`);
  check((await probe("paused")) === "true" && (await probe("int:Yürü")) === "1", "the same run waits, paused");
  check(glWarnings.length === 0, `and WebGL has nothing to complain of (${glWarnings.length} warnings: ${glWarnings[0] || "none"})`);
  await tap("Devam");
  await until("paused", "false");
  await page.waitForTimeout(1000);
  const after = Number(await probe("time"));
  check(after > before.time && (await probe("int:Yürü")) === "1",
        `Devam goes on with the run (game time ${before.time} -> ${after}, score ${before.score} -> ${await probe("Puan2.text.text")})`);
  check((await page.evaluate(() => window.__wake.held)) === 1, "and holds the screen awake again");

  // Nobody steers: the vehicle runs into what the road brings, and each hit the game asks to
  // feel (the `vibrations` probe counts them) reaches navigator.vibrate as a short pulse.
  await page.waitForFunction(() => window.__vibrations.length > 0, null, { timeout: 60000 }).catch(() => {});
  const felt = await page.evaluate(() => window.__vibrations.slice());
  const asked = Number(await probe("vibrations"));
  check(felt.length > 0 && felt.every((ms) => ms === 40 || ms === 220) && asked === felt.length,
        `a hit vibrates the phone (navigator.vibrate(${felt.join(", ")}); the game asked ${asked})`);

  // A new build on the server while a run goes on: its worker takes over, but the page plays
  // on with the build it has, all of it; the next load plays the new one.
  const b = writeLaterSite("B");
  await stopServer();
  await startServer(b.folder);
  const buildMark = () => page.evaluate(() => (document.querySelector('meta[name="zirhli-build"]') || {}).content || "A");
  const newWorker = () => page.evaluate(async (icon) => {
    for (const key of await caches.keys())
      for (const r of await (await caches.open(key)).keys()) if (r.url.includes(icon)) return false;
    return true;
  }, b.apple);
  await page.evaluate(() => { window.__samePage = true; return navigator.serviceWorker.getRegistration().then((r) => r.update()); });
  for (let i = 0; i < 100 && !(await newWorker()); i++) await page.waitForTimeout(200);
  await page.waitForTimeout(1000);
  check((await page.evaluate(() => window.__samePage === true)) && (await buildMark()) === "A" &&
        (await probe("int:Yürü")) === "1", "a new version waits while a run goes on");
  await page.reload();
  await firstFrame();
  check((await buildMark()) === "B", "the next load plays the new build");
  // One found on the start screen is taken there, with a short notice.
  const c = writeLaterSite("C");
  await stopServer();
  await startServer(c.folder);
  await page.reload();
  let taken = null;
  for (let i = 0; i < 150 && !taken; i++) {
    await page.waitForTimeout(200);
    taken = await page.evaluate(() => {
      const mark = (document.querySelector('meta[name="zirhli-build"]') || {}).content;
      const n = document.getElementById("notice");
      return mark === "C" && n && !n.hidden ? n.textContent : null;
    }).catch(() => null);  // the page is loading again
  }
  check(taken === "Yeni sürüm yüklendi", `a new version found on the start screen is taken there ("${taken}")`);
  const cached = await page.evaluate(async () => {
    const urls = [];
    for (const key of await caches.keys()) for (const r of await (await caches.open(key)).keys()) urls.push(new URL(r.url).pathname);
    return urls;
  });
  check(!cached.some((u) => u.includes(b.apple)) && cached.filter((u) => u.includes("index.html")).length === 1,
        `the old build's files left the cache (${cached.length} files cached)`);

  // No network at all: the server stops; a reload comes from the worker's cache and plays.
  check(await page.evaluate(() => !!navigator.serviceWorker.controller), "the service worker controls the page");
  await stopServer();
  check(!(await head("").then(() => true, () => false)), "the server is stopped");
  await page.reload();
  await firstFrame();
  check((await probe("int:Yürü")) === "0" && (await page.evaluate(() => Module.ccall("zy_control_rect", "string", ["string"], ["Start"]))) !== "",
        "offline, a reload reaches the start screen");
  await tap("Start");
  await until("int:Yürü", "1");
  const t0 = Number(await probe("time"));
  await page.waitForTimeout(800);
  check(Number(await probe("time")) > t0, "and a run starts and goes on");
} catch (e) {
  failures.push(String((e && e.stack) || e));
  console.log("FAIL " + e);
} finally {
  if (context) await context.close();
  await stopServer();
  rmSync(profile, { recursive: true, force: true });
  for (const f of laterSites) rmSync(f, { recursive: true, force: true });
  board.close();
}

for (const e of consoleErrors) failures.push(`console error: ${e}`);
if (failures.length) {
  console.error(`phone test: ${failures.length} failure(s)`);
  for (const f of failures) console.error("  " + f);
  process.exit(1);
}
console.log("phone test: all passed");
