// The board in the page (headless Chromium at a phone's 390 x 844, by touch): the page talks to
// /api on its own origin, here a small board made by this test beside the site (the shape of
// zirhli-board's API). A run of the day's road is sent under the name the prompt asks for, with
// the device's key, and its place shows; offline, the run is kept in the page's storage and goes
// when the browser is back online; SIRALAMA shows the day's board and İZLE plays a row's run.
//
// The sent recording replays in the native simulator to the end it names.
//
// node board_browser_test.mjs SITE_DIR NATIVE_ZIRHLI_SIM
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";

const site = resolve(process.argv[2] || "build/web/site");
const sim = resolve(process.argv[3] || "build/native-debug/zirhli-sim");
if (!existsSync(join(site, "index.html")) || !existsSync(sim)) {
  console.error("board browser test: needs the site (tools/web.sh --build-only) and the native simulator");
  process.exit(2);
}
const work = mkdtempSync(join(tmpdir(), "zy-board-"));
const endLine = (text) => (text.match(/^# end: .*$/m) || [""])[0];
const framesOf = (text) => (endLine(text).match(/^# end: (\d+) frames/) || [])[1];
const DAY = "2027-01-03";

// The site and the board on one free loopback port.
const runs = [];
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".json": "application/json" };
function json(res, status, body) {
  res.writeHead(status, { "Content-Type": "application/json" }).end(JSON.stringify(body));
}
const server = createServer((req, res) => {
  const url = new URL(req.url, "http://x");
  if (url.pathname === "/api/runs" && req.method === "POST") {
    let body = "";
    req.setEncoding("utf8");
    req.on("data", (c) => (body += c));
    req.on("end", () => {
      runs.push({ name: url.searchParams.get("name"), key: url.searchParams.get("key"),
                  total: Number(url.searchParams.get("total")), body });
      json(res, 202, { id: `r${runs.length}`, status: "pending" });
    });
    return;
  }
  let m = url.pathname.match(/^\/api\/runs\/r(\d+)(\/recording)?$/);
  if (m && runs[m[1] - 1]) {
    const r = runs[m[1] - 1];
    if (m[2]) return res.writeHead(200, { "Content-Type": "text/plain" }).end(r.body);
    return json(res, 200, { id: `r${m[1]}`, status: "ranked", reason: "", total: r.total, day: DAY, name: r.name,
                            rank: Number(m[1]) });
  }
  if (url.pathname === "/api/board") {
    const day = url.searchParams.get("day");
    const rows = day === DAY ? runs.map((r, i) => ({ rank: i + 1, name: r.name, total: r.total, time: i, id: `r${i + 1}` }))
                             : [{ rank: 1, name: "Dünkü", total: 77, time: 0, id: "y1" }];
    return json(res, 200, { day, runs: rows });
  }
  const path = normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, "");
  const file = join(site, path === "/" ? "index.html" : path);
  if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) return res.writeHead(404).end();
  res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
  createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const base = `http://127.0.0.1:${server.address().port}/`;

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
              "--disable-component-update", "--disable-sync"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath, args });
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                           isMobile: true, hasTouch: true, locale: "tr-TR" });
const probe = (page, expr) => page.evaluate((e) => Module.ccall("zy_probe", "string", ["string"], [e]), expr);
const until = (page, expr, value, timeout) =>
  page.waitForFunction(([e, v]) => Module.ccall("zy_probe", "string", ["string"], [e]) === v, [expr, value],
                       { timeout, polling: 100 });
async function tap(page, name) {
  const r = await page.evaluate((n) => Module.ccall("zy_control_rect", "string", ["string"], [n]), name);
  if (!r) throw new Error(`the control ${name} is not on the screen`);
  const [x, y, w, h] = r.split(" ").map(Number);
  await page.touchscreen.tap(x + w / 2, y + h / 2);
}
async function open(page) {
  await page.goto(`${base}?day=${DAY}&mute&seed=4`);
  await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
}
const item = (page, key) => page.evaluate((k) => window.localStorage.getItem(k), key);
// A run of the day's road, driven straight on until a hazard ends it and its results have counted.
async function dayRun(page) {
  await until(page, "label:Sıralama", "SIRALAMA", 10000);
  await tap(page, "GününYolu");
  await until(page, "int:Yürü", "1", 10000);
  await until(page, "GönderKanvası.canvas.enabled", "true", 150000);
  await page.waitForTimeout(4500);  // the results count up in 3.75 s
}

try {
  const page = await context.newPage();
  const asked = [];
  page.on("dialog", (d) => {
    asked.push(d.message());
    d.accept("Tel Yolcu");
  });
  await open(page);
  await until(page, "label:Sıralama", "SIRALAMA", 10000);
  check(true, "the board's controls show on the page");
  check((await probe(page, "label:GününYolu")) === "GÜNÜN YOLU", "GÜNÜN YOLU is on the start screen");

  await dayRun(page);
  await tap(page, "Gönder");
  await until(page, "GönderDurum.text.text", "Sıralamada: 1.", 10000);
  check(asked.length === 1 && asked[0].includes("adın"), `the first send asks the name (${asked[0]})`);
  check(runs.length === 1 && runs[0].name === "Tel Yolcu" && /^[0-9a-f]{32}$/.test(runs[0].key),
        "the run went with the name and the device's key");
  check(runs.length === 1 && runs[0].body.includes(`\n0 day ${DAY}\n`), "its recording names the day");
  check(runs.length === 1 && !runs[0].body.includes(runs[0].key), "and holds no device key");
  if (runs.length === 1) {
    writeFileSync(join(work, "sent.tl"), runs[0].body);
    execFileSync(sim, ["--quiet", "--timeline", join(work, "sent.tl"), "--frames", framesOf(runs[0].body) || "1",
                       "--record", join(work, "again.tl")]);
    const again = readFileSync(join(work, "again.tl"), "utf8");
    check(endLine(runs[0].body) !== "" && endLine(again) === endLine(runs[0].body),
          `the sent run replays natively to the end it names (${endLine(again)})`);
  }
  const prefs = JSON.parse(await item(page, "zirhli-yol/prefs"));
  check(prefs.strings.Ad === "Tel Yolcu", "the name is kept as Ad");

  // Offline: kept in the page's storage, said so, and sent when the browser is back online.
  await open(page);
  await dayRun(page);
  await context.setOffline(true);
  await tap(page, "Gönder");
  await until(page, "GönderDurum.text.text", "Ağ yok: ağ gelince gönderilecek", 15000);
  check(true, "offline, the results say the run goes later");
  const kept = JSON.parse((await item(page, "zirhli-yol/unsent-runs")) || "[]");
  check(kept.length === 1, "and it is kept in the page's storage");
  check(asked.length === 1, "the name is not asked again");
  await context.setOffline(false);
  await page.waitForFunction(() => JSON.parse(localStorage.getItem("zirhli-yol/unsent-runs") || "[]").length === 0,
                             null, { timeout: 15000, polling: 200 });
  check(runs.length === 2 && runs[1].name === "Tel Yolcu" && runs[1].key === runs[0].key,
        "back online, the kept run went under the same name and key");

  // The board screen, and a row's run watched.
  await open(page);
  await until(page, "label:Sıralama", "SIRALAMA", 10000);
  await tap(page, "Sıralama");
  await until(page, "Sıra1.text.text", `> 1. Tel Yolcu  ${runs[0].total}`, 10000);
  check((await probe(page, "SıralamaDün.text.text")) === "DÜN:  1. Dünkü  77", "yesterday's winner shows");
  check((await probe(page, "SıralamaYerin.text.text")).startsWith("SENİN YERİN: "),
        "the page remembers the player's latest ranked run, and shows its place");
  await tap(page, "SıralamaİzleDüğmesi");
  await until(page, "watching", "true", 10000);
  check(true, "İZLE plays the marked row's run");
} catch (e) {
  check(false, `the test ran to its end (${e.message})`);
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}
