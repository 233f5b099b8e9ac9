// The best run in the page (headless Chromium, driven by Playwright): a run that sets the record
// leaves its recording in localStorage, and that recording replays in the native simulator to the
// same final state; after a reload İzle plays it in the game to its results, Escape ends it and
// the store stays as it was; the page offers it as a download, and takes a recording to watch by
// file choice (one of another version is refused, with a note, and nothing plays); a kept one of
// an older version is neither offered to watch nor for download, and a broken one is set aside.
//
// node best_run_browser_test.mjs SITE_DIR NATIVE_ZIRHLI_SIM
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { checks, click, endLine, gameUp, item, launchBrowser, probe, replayedEnd, serveSite, until } from "./harness.mjs";

const site = resolve(process.argv[2] || "build/web/site");
const sim = resolve(process.argv[3] || "build/native-debug/zirhli-sim");
if (!existsSync(join(site, "index.html")) || !existsSync(sim)) {
  console.error("best run browser test: needs the site and the native simulator");
  process.exit(2);
}
// A static server of the site on a free local port.
const { server, base } = await serveSite(site);
const work = mkdtempSync(join(tmpdir(), "zy-best-run-"));

const { check, finish } = checks();

const browser = await launchBrowser();
const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true, locale: "tr-TR" });
async function open(page, query = "") {
  await page.goto(base + query);
  await gameUp(page);
}

try {
  const page = await context.newPage();
  await open(page, "?seed=2&mute");
  check((await item(page, "zirhli-yol/best-run")) === null, "a new page keeps no best run");
  check((await probe(page, "İzleKanvası.canvas.enabled")) === "false", "so İzle does not show");
  await click(page, "Start");
  // Driving straight on, the run ends at a hazard; the results store its total as the record.
  await page.waitForFunction(() => Number(Module.ccall("zy_probe", "string", ["string"], ["int:Rekor"])) > 0, null,
                             { timeout: 120000, polling: 250 });
  const kept = await item(page, "zirhli-yol/best-run");
  check(kept !== null && kept.startsWith("# zirhli-yol recording 3 rules "), "the record's run is kept in the page");
  check((await page.locator("#best-run-save").isHidden()) === false, "and offered for download");
  const again = replayedEnd(sim, kept || "", work);
  check(endLine(kept || "") !== "" && again === endLine(kept),
        `the page's best run replays natively to the same state (${again})`);

  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#best-run-save")]);
  await download.saveAs(join(work, "download.tl"));
  check(readFileSync(join(work, "download.tl"), "utf8") === kept, "the download is the kept recording");

  // Watched after a reload: in the game, to its results, on a copy of the store.
  await open(page, "?mute");
  const prefs = await item(page, "zirhli-yol/prefs");
  check((await probe(page, "İzleKanvası.canvas.enabled")) === "true", "İzle shows with a best run kept");
  await click(page, "İzle");
  await until(page, "watching", "true", 5000);
  check(true, "İzle plays the best run");
  await page.waitForTimeout(200);
  check((await page.locator("#best-run-open").isHidden()) && (await page.locator("#fullscreen").isHidden()),
        "and the page's own buttons are away while it plays");
  await until(page, "İzleme.canvas.enabled", "true", 5000);
  await click(page, "Hızlı");
  await click(page, "Hızlı");
  await until(page, "İzleme.İzlemePaneli.HızYazı.text", "HIZLI ×4", 5000).catch(() => {});
  check((await probe(page, "İzleme.İzlemePaneli.HızYazı.text")) === "HIZLI ×4", "Hızlı: four times as fast");
  await until(page, "Results.RestartKanvası.kupa.enabled", "true", 60000);
  check(true, "it ends on its results, with the record's trophy");
  await page.keyboard.press("Escape");
  await until(page, "watching", "false", 5000);
  check((await probe(page, "Start.active")) === "true", "Escape ends it: back on the start screen");
  check((await item(page, "zirhli-yol/prefs")) === prefs, "watching wrote nothing to the store");
  check((await item(page, "zirhli-yol/best-run")) === kept, "and the best run is as it was");

  // A recording by file choice: the native simulator's best run plays; another build's is refused.
  execFileSync(sim, ["--quiet", "--frames", "700", "--prefs", join(work, "p.json"), "--timeline", "-"],
               { input: "10 click Start\n300 set tankfbx.SürüsYap.Can 0\n" });
  await page.setInputFiles("#best-run-file", join(work, "best-run.tl"));
  await until(page, "watching", "true", 5000);
  check(true, "a chosen file (the native simulator's best run) plays in the page");
  await until(page, "İzleme.canvas.enabled", "true", 5000);
  await click(page, "Geç");
  await until(page, "watching", "false", 5000);
  check(true, "Geç ends it");
  const other = readFileSync(join(work, "best-run.tl"), "utf8").replace(/ rules (\d+)/, " rules 999");
  writeFileSync(join(work, "other.tl"), other);
  await page.setInputFiles("#best-run-file", join(work, "other.tl"));
  await page.waitForFunction(() => !document.getElementById("best-run-note").hidden, null, { timeout: 5000 });
  const said = await page.textContent("#best-run-note");
  check(said.startsWith("Bu koşu izlenemiyor: kayıt oyunun başka bir sürümünden") && said.includes("cannot replay exactly"),
        `another version's is refused, in Turkish with the game's words ("${said}")`);
  check((await probe(page, "watching")) === "false", "and nothing plays");

  // A file that is no recording: the player reads why in Turkish, the parser's words after it.
  writeFileSync(join(work, "notes.tl"), "my shopping list\n");
  await page.evaluate(() => { document.getElementById("best-run-note").hidden = true; });
  await page.setInputFiles("#best-run-file", join(work, "notes.tl"));
  await page.waitForFunction(() => !document.getElementById("best-run-note").hidden, null, { timeout: 5000 });
  const notes = await page.textContent("#best-run-note");
  check(notes.startsWith("Bu koşu izlenemiyor: dosya") && (await probe(page, "watching")) === "false",
        `a file that is no recording is refused, nothing plays ("${notes}")`);
  // A kept best run of an older version stays kept, unoffered: no İzle, no download.
  const older = (kept || "").replace(/^# zirhli-yol recording 3 rules \d+/, "# zirhli-yol recording 2 build 0123-4567");
  const setItem = (k, v) => page.evaluate(([key, value]) => window.localStorage.setItem(key, value), [k, v]);
  await setItem("zirhli-yol/best-run", older);
  await open(page, "?mute");
  await page.waitForTimeout(500);
  check((await probe(page, "İzleKanvası.canvas.enabled")) === "false", "an older version's best run is not offered to watch");
  check(await page.locator("#best-run-save").isHidden(), "nor for download");
  check((await item(page, "zirhli-yol/best-run")) === older, "and it stays kept as it is");
  // One that does not pass the check (a line that names nothing) is set aside at İzle, with the
  // player's note, and the game goes on.
  const broken = (kept || "").replace(/\n# end: /, "\n200 print nosuch.thing\n# end: ");
  await setItem("zirhli-yol/best-run", broken);
  await open(page, "?mute");
  await click(page, "İzle");
  await page.waitForFunction(() => !document.getElementById("best-run-note").hidden, null, { timeout: 5000 });
  check((await page.textContent("#best-run-note")).startsWith("Bu koşu izlenemiyor: "), "a broken best run: the player's note");
  check((await item(page, "zirhli-yol/best-run.corrupt")) === broken, "set aside as zirhli-yol/best-run.corrupt");
  check((await item(page, "zirhli-yol/best-run")) === null, "and gone from its place");
  await until(page, "İzleKanvası.canvas.enabled", "false", 5000);
  check(true, "so İzle does not show");
  check((await probe(page, "watching")) === "false", "nothing plays");
  await click(page, "Start");
  await until(page, "int:Yürü", "1", 5000);
  check(true, "and BAŞLA still starts a run");
} catch (e) {
  check(false, `the test ran to its end (${e.message})`);
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
finish();
