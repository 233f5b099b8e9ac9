// The board in the page as a player has it (headless Chromium, a Turkish phone at 390 x 844, by
// touch): the site from tools/web.sh's nginx, its /api/ going to a real zirhli-board (SQLite in a
// temporary folder), both on free loopback ports and stopped at the end. A run of the day's road is
// sent under the name the prompt asks for, verified by the board and ranked, and its place shows;
// with the board down the page says so and keeps the run, and sends it when the browser fires
// `online` with the board back; with the browser offline, the same; with the board too slow to
// answer, the same, and its late answer and the page's second send are one run; SIRALAMA shows the day's board
// and yesterday's winner (a run of yesterday's road the native simulator made), and İZLE plays a
// row's run through the game's watch.
//
// The board's copy of the sent recording replays in the native simulator to the end it names.
//
// node board_browser_test.mjs SITE_DIR NATIVE_ZIRHLI_SIM ZIRHLI_BOARD
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { PHONE, checks, endLine, fetchRaw, freePort, gameUp, item, launchBrowser, probe, replayedEnd, startBoard,
         startWebSh, tap, until } from "./harness.mjs";

const site = resolve(process.argv[2] || "build/web/site");
const sim = resolve(process.argv[3] || "build/native-debug/zirhli-sim");
const boardBinary = resolve(process.argv[4] || "build/native-debug/app/board/zirhli-board");
if (!existsSync(join(site, "index.html")) || !existsSync(sim) || !existsSync(boardBinary)) {
  console.error("board browser test: needs the site (tools/web.sh --build-only), the native simulator and zirhli-board");
  process.exit(2);
}
const work = mkdtempSync(join(tmpdir(), "zy-board-"));
const { check, finish } = checks();
// The board takes runs of today's road and yesterday's (UTC), so the page believes it is today.
const TODAY = new Date().toISOString().slice(0, 10);
const YESTERDAY = new Date(Date.now() - 86400000).toISOString().slice(0, 10);

const boardPort = await freePort();
const startTheBoard = () => startBoard(boardBinary, boardPort, join(work, "board.db"), ["--workers", "2"]);
let board = await startTheBoard();
const webPort = await freePort();
let web = null;
let browser = null;
const base = `http://127.0.0.1:${webPort}/`;
// The board's API as the page reaches it: through nginx, on the page's origin.
const api = async (path) => JSON.parse((await fetchRaw(`${base}api/${path}`)).body.toString());
function post(path, body) {
  return new Promise((ok, fail) => {
    const req = request(`${base}api/${path}`, { method: "POST", headers: { "Content-Length": Buffer.byteLength(body) } },
                        (res) => {
                          const parts = [];
                          res.on("data", (d) => parts.push(d));
                          res.on("end", () => ok({ status: res.statusCode, body: JSON.parse(Buffer.concat(parts)) }));
                        });
    req.on("error", fail);
    req.end(body);
  });
}
// Today's board once it lists `n` runs (the board verifies each before it ranks it).
async function boardOf(day, n) {
  for (let i = 0; i < 150; i++) {
    const b = await api(`board?day=${day}&limit=10`);
    if (b.runs.length >= n) return b;
    await new Promise((ok) => setTimeout(ok, 200));
  }
  return api(`board?day=${day}&limit=10`);
}

async function open(page) {
  await page.goto(`${base}?day=${TODAY}&mute&seed=4`);
  await gameUp(page);
}
// A run of the day's road, driven straight on until a hazard ends it and its results have counted.
async function dayRun(page) {
  await until(page, "label:Sıralama", "SIRALAMA", 10000);
  await tap(page, "GününYolu");
  await until(page, "int:Yürü", "1", 10000);
  await until(page, "GönderKanvası.canvas.enabled", "true", 150000);
  await page.waitForTimeout(4500);  // the results count up in 3.75 s
}
const unsent = async (page) => JSON.parse((await item(page, "zirhli-yol/unsent-runs")) || "[]").length;
const allSent = (page) => page.waitForFunction(
  () => JSON.parse(localStorage.getItem("zirhli-yol/unsent-runs") || "[]").length === 0, null,
  { timeout: 15000, polling: 200 });
// The browser's network gone and back: the page hears `online`.
async function backOnline(context) {
  await context.setOffline(true);
  await context.setOffline(false);
}

try {
  web = await startWebSh(webPort, site, `127.0.0.1:${boardPort}`);
  browser = await launchBrowser();
  const context = await browser.newContext(PHONE);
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

  // Sent, verified by the board, ranked.
  await dayRun(page);
  await tap(page, "Gönder");
  await until(page, "GönderDurum.text.text", "Sıralamada: 1.", 30000);
  check(true, "sent, the board verifies the run and the results show its place");
  check(asked.length === 1 && asked[0].includes("adın"), `the first send asks the name (${asked[0]})`);
  const first = (await api(`board?day=${TODAY}`)).runs;
  check(first.length === 1 && first[0].name === "Tel Yolcu" && first[0].rank === 1,
        `the board ranks it under the name (${JSON.stringify(first)})`);
  const prefs = JSON.parse(await item(page, "zirhli-yol/prefs"));
  check(prefs.strings.Ad === "Tel Yolcu", "the name is kept as Ad");
  const key = prefs.strings["AygıtAnahtarı"] || "";
  check(/^[0-9a-f]{32}$/.test(key), "the device's key is made and kept");
  if (first.length === 1) {
    const sent = (await fetchRaw(`${base}api/runs/${first[0].id}/recording`)).body.toString();
    check(sent.includes(`\n0 day ${TODAY}\n`), "its recording names the day");
    check(key !== "" && !sent.includes(key), "and holds no device key");
    const end = replayedEnd(sim, sent, work);
    check(endLine(sent) !== "" && end === endLine(sent), `the board's copy replays natively to the end it names (${end})`);
  }

  // The board down: said so, kept; `online` while it is still down keeps it; once it is back,
  // `online` sends it.
  await board.stop();
  await open(page);
  await dayRun(page);
  await tap(page, "Gönder");
  await until(page, "GönderDurum.text.text", "Ağ yok: ağ gelince gönderilecek", 15000);
  check(true, "with the board down, the results say the run goes later");
  check((await unsent(page)) === 1, "and it is kept in the page's storage");
  check(asked.length === 1, "the name is not asked again");
  await backOnline(context);
  await page.waitForTimeout(2000);
  check((await unsent(page)) === 1, "online with the board still down: still kept");
  check(!web.output().includes(key), "nginx logs no device key, not even for a board that does not answer");
  board = await startTheBoard();
  await backOnline(context);
  await allSent(page);
  const two = (await boardOf(TODAY, 2)).runs;
  check(two.length === 2 && two.every((r) => r.name === "Tel Yolcu"),
        `the board back and the browser online, the kept run went and is ranked (${two.length} on the board)`);

  // The browser offline: the same.
  await open(page);
  await dayRun(page);
  await context.setOffline(true);
  await tap(page, "Gönder");
  await until(page, "GönderDurum.text.text", "Ağ yok: ağ gelince gönderilecek", 15000);
  check((await unsent(page)) === 1, "offline, the results say the run goes later and it is kept");
  await context.setOffline(false);
  await allSent(page);
  const three = (await boardOf(TODAY, 3)).runs;
  check(three.length === 3, `back online, the kept run went and is ranked (${three.length} on the board)`);

  // The board too slow (stopped mid-answer): said so, kept; when it goes on, the run it took in and
  // the page's second send of it are one run.
  await open(page);
  await dayRun(page);
  board.child.kill("SIGSTOP");
  await tap(page, "Gönder");
  await until(page, "GönderDurum.text.text", "Ağ çok yavaş: ağ düzelince gönderilecek", 20000).catch(() => {});
  check((await probe(page, "GönderDurum.text.text")) === "Ağ çok yavaş: ağ düzelince gönderilecek" &&
        (await unsent(page)) === 1, "a board too slow to answer: the results say so and the run is kept");
  board.child.kill("SIGCONT");
  await backOnline(context);
  await allSent(page);
  await boardOf(TODAY, 4);
  await page.waitForTimeout(1000);
  const four = (await api(`board?day=${TODAY}`)).runs;
  check(four.length === 4, `the board going on, the run is ranked once (${four.length} on the board)`);

  // Yesterday's winner: a run of yesterday's road, made by the native simulator and sent as the
  // game sends it.
  const yday = join(work, "yesterday.tl");
  const said = execFileSync(sim, ["--frames", "800", "--quiet", "--day", YESTERDAY, "--run-out", yday, "--timeline", "-"], {
    input: "10 click GününYolu\n400 set tankfbx.SürüsYap.Can 0\n799 print Results.RestartKanvası.GPText.text\n" }).toString();
  const ydayTotal = Number(said.slice(said.lastIndexOf(":") + 1));
  const took = await post(`runs?name=D%C3%BCnk%C3%BC&total=${ydayTotal}&key=board-test-0123456789`, readFileSync(yday, "utf8"));
  check(took.status === 202, `a run of yesterday's road is taken (${took.status})`);
  await boardOf(YESTERDAY, 1);

  // The board screen, and a row's run watched.
  await open(page);
  await until(page, "label:Sıralama", "SIRALAMA", 10000);
  await tap(page, "Sıralama");
  const best = four[0] || { total: "?" };
  await until(page, "Sıra1.text.text", `> 1. Tel Yolcu  ${best.total}`, 10000).catch(() => {});
  check((await probe(page, "Sıra1.text.text")) === `> 1. Tel Yolcu  ${best.total}` &&
        (await probe(page, "Sıra4.text.text")) === `4. Tel Yolcu  ${(four[3] || {}).total}`,
        `SIRALAMA shows the day's board, best first (${await probe(page, "Sıra1.text.text")} ...)`);
  check((await probe(page, "SıralamaDün.text.text")) === `DÜN:  1. Dünkü  ${ydayTotal}`,
        `yesterday's winner shows (${await probe(page, "SıralamaDün.text.text")})`);
  check((await probe(page, "SıralamaYerin.text.text")).startsWith("SENİN YERİN: "),
        "the page remembers the player's latest ranked run, and shows its place");
  await tap(page, "SıralamaİzleDüğmesi");
  await until(page, "watching", "true", 10000);
  check(true, "İZLE plays the marked row's run");
} catch (e) {
  check(false, `the test ran to its end (${e.message})`);
} finally {
  if (browser) await browser.close();
  if (web) await web.stop();
  if (board.child.exitCode === null) board.child.kill("SIGCONT");  // (stopped where a check failed)
  await board.stop();
  rmSync(work, { recursive: true, force: true });
}
finish();
