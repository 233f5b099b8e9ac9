// The browser build in headless Chromium (the system's), driven by Playwright, on a phone-sized
// touch screen: the page shows the scene (?autopilot=0 leaves the autopilot off), start is tapped,
// one finger holds a steering control while another taps fire, the run goes, the record is stored
// when the page goes away during the results' count-up and kept across a reload (and through a full
// storage), the restart's advertisement card shows its words, a hidden tab stops the sound and
// pauses the run, a suspended sound starts again at a later tap, a corrupt stored value (a lone UTF-16 surrogate included) gives a clean start; on
// a desktop-sized page without vibration the mouse and the keys play (the arrows and D), a
// gamepad steers and pauses the run when it goes away, no vibration switch is shown, the
// developer keys only with ?dev; on every screen, upright and turned, the page's own buttons keep
// off the game's controls and away during a run; the browser's back pauses a run and a second one
// leaves; nothing is written on the console as an error.
//
// node browser_test.mjs SITE_DIR
import { existsSync } from "node:fs";
import { join, resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { centre, checks, gameUp, launchBrowser, probe, serveSite } from "./harness.mjs";

const site = resolve(process.argv[2] || "build/web/site");
if (!existsSync(join(site, "index.html"))) {
  console.error(`browser test: no site at ${site} (build the web preset first)`);
  process.exit(2);
}

// A static server of the site on a free local port.
const { server, base } = await serveSite(site);

// --- the smallest PNG reader the check needs (8-bit RGB or RGBA, not interlaced) -------------
function pngPixels(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString("ascii", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels || data[12] !== 0) throw new Error("unexpected PNG format");
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      out[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  return { width, height, channels, data: out };
}

// Distinct colours (quantised) in a screenshot: a blank or one-colour canvas has a handful.
function colourCount(png) {
  const seen = new Set();
  for (let i = 0; i < png.data.length; i += png.channels * 7)
    seen.add(((png.data[i] >> 3) << 10) | ((png.data[i + 1] >> 3) << 5) | (png.data[i + 2] >> 3));
  return seen.size;
}

// --- the run -----------------------------------------------------------------------------------
const { check, failures } = checks();
const consoleErrors = [];

// The browser keeps sound locked until the page is touched, as on a phone.
const browser = await launchBrowser(["--autoplay-policy=document-user-activation-required"]);
// A Turkish phone: the first start speaks the browser's language (the desktop context below is English).
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                                           hasTouch: true, isMobile: true, locale: "tr-TR" });
const cdp = {};
// Every audio context the page makes, to see when its sound runs.
await context.addInitScript(() => {
  const Base = window.AudioContext;
  window.__audioContexts = [];
  window.AudioContext = class extends Base {
    constructor(...a) { super(...a); window.__audioContexts.push(this); }
  };
});
const audioState = (page) => page.evaluate(() => window.__audioContexts.map((c) => c.state).join(",") || "none");

// While a corrupt stored value is read, the store's own notice about it may come as an error line.
let corruptValueRead = false;
// Missiles picked up, as the game's log says them ("Cephane Alındı: N").
let missilesPicked = 0;
async function open(page, query = "") {
  page.on("console", (m) => {
    if (m.type() === "error" && !(corruptValueRead && /prefs|preferences/i.test(m.text()))) consoleErrors.push(m.text());
    if (m.text().startsWith("Cephane Alındı")) ++missilesPicked;
  });
  page.on("pageerror", (e) => consoleErrors.push(e.message));
  await page.goto(base + query);
  await gameUp(page);
  cdp.session = await context.newCDPSession(page);
}

// Every control the game shows has the game's canvas under its centre (none of the page's own
// buttons over it), and during a run the page shows none of its buttons.
const CONTROLS = ["Start", "Duraklat", "Sol", "Sag", "Devam", "Çıkış", "Evet", "Hayır", "Ses", "Titreşim", "İzle",
                  "Geç", "Hızlı", "Ateş", "Uyarı", "Restart"];
async function controlsClear(page, where) {
  await page.waitForTimeout(200);  // the page lays its buttons out a few frames after a change
  const r = await page.evaluate((names) => {
    const shown = [], covered = [];
    for (const n of names) {
      const rect = Module.ccall("zy_control_rect", "string", ["string"], [n]);
      if (!rect) continue;
      const [x, y, w, h] = rect.split(" ").map(Number);
      const e = document.elementFromPoint(x + w / 2, y + h / 2);
      shown.push(n);
      if (!e || e.id !== "canvas") covered.push(`${n} under ${e ? e.id || e.tagName : "nothing"}`);
    }
    const tools = [...document.querySelectorAll(".tool")].filter((b) => b.getClientRects().length > 0).map((b) => b.id);
    return { shown, covered, tools, run: Module.ccall("zy_probe", "string", ["string"], ["int:Yürü"]) === "1" };
  }, CONTROLS);
  check(r.shown.length > 0 && r.covered.length === 0 && !(r.run && r.tools.length),
        `${where}: ${r.shown.join(", ")} clear${r.covered.length ? ` (${r.covered.join(", ")})` : ""}; ` +
        `the page's buttons: ${r.tools.join(", ") || "none"}`);
}
// Touches through the DevTools protocol: several fingers, each with its own identifier.
async function touch(type, points) {
  await cdp.session.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })) });
}

try {
  const page = await context.newPage();
  await open(page, "?seed=7&autopilot=0");  // a switch given 0 is off

  const shot = pngPixels(await page.screenshot());
  check(colourCount(shot) > 60, `the canvas shows the scene (${colourCount(shot)} colours)`);

  // Controls at least 48 CSS px on the phone screen (the run's own show from the start on).
  await controlsClear(page, "the start screen");
  const start0 = await centre(page, "Start");
  check(Math.min(start0.w, start0.h) >= 48, `Start is ${start0.w.toFixed(0)} x ${start0.h.toFixed(0)} CSS px (48 at least)`);

  check((await probe(page, "int:Yürü")) === "0", "no run before start (?autopilot=0 leaves the autopilot off)");
  // Whether the sound is locked before the first touch is the browser's policy, not the page's:
  // headless Chromium now and then lets an audio context run at once even with a policy that asks
  // for a gesture. The page's part, starting the sound at the first touch, is checked below.
  const soundBefore = await audioState(page);
  if (soundBefore === "running") console.log("note the browser did not lock the sound before a touch (its policy)");
  else check(soundBefore === "suspended", `the sound waits for the first touch (${soundBefore})`);
  const start = await centre(page, "Start");
  await page.touchscreen.tap(start.x, start.y);
  await page.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["int:Yürü"]) === "1", null,
                             { timeout: 10000 });
  check(true, "a tap on start starts the run");
  await controlsClear(page, "a run");
  for (const name of ["Duraklat", "Sag", "Sol", "Ateş"]) {
    const c = await centre(page, name);
    check(Math.min(c.w, c.h) >= 48, `${name} is ${c.w.toFixed(0)} x ${c.h.toFixed(0)} CSS px (48 at least)`);
  }
  await page.waitForFunction(() => window.__audioContexts.every((c) => c.state === "running"), null, { timeout: 5000 })
    .catch(() => {});
  check((await audioState(page)) === "running", `the first touch starts the sound (${await audioState(page)})`);
  // The run comes up to speed over 400 frames (missiles fire only then): a few seconds, half a
  // minute and more where the software renderer shares two cores with the rest.
  await page.waitForFunction(() => Number(Module.ccall("zy_probe", "string", ["string"], ["timeScale"])) > 1,
                             null, { timeout: 120000, polling: 200 });

  // One finger holds right while another taps fire.
  const right = await centre(page, "Sag");
  const fire = await centre(page, "Ateş");
  const sideways = async () => Number((await probe(page, "tankfbx.position")).slice(1, -1).split(",")[2]);
  const xBefore = await sideways();
  const ammoBefore = Number(await probe(page, "tankfbx.SürüsYap.Cephane"));
  const pickedBefore = missilesPicked;
  await touch("touchStart", [{ x: right.x, y: right.y, id: 1 }]);
  await page.waitForTimeout(300);
  await touch("touchStart", [{ x: right.x, y: right.y, id: 1 }, { x: fire.x, y: fire.y, id: 2 }]);
  await page.waitForTimeout(150);
  await touch("touchEnd", [{ x: fire.x, y: fire.y, id: 2 }]);  // the points that lift
  await page.waitForTimeout(600);
  const xHeld = await sideways();
  const ammoAfter = Number(await probe(page, "tankfbx.SürüsYap.Cephane"));
  await touch("touchEnd", [{ x: right.x, y: right.y, id: 1 }]);
  check(xHeld !== xBefore, `holding right steers (sideways ${xBefore} -> ${xHeld})`);
  // A missile picked up on the way (steering right crosses a lane of pickups) gives one back,
  // up to the most the vehicle carries: then the count alone cannot show the shot.
  const picked = missilesPicked - pickedBefore;
  check(ammoAfter === ammoBefore - 1 || (picked > 0 && ammoAfter <= ammoBefore - 1 + picked),
        `a second finger fires meanwhile (missiles ${ammoBefore} -> ${ammoAfter}` +
        `${picked ? `, ${picked} picked up meanwhile` : ""})`);

  // The run goes on: game time passes and the vehicle moves.
  const t0 = Number(await probe(page, "time"));
  await page.waitForTimeout(1000);
  const t1 = Number(await probe(page, "time"));
  check(t1 > t0 + 0.3, `the run goes on (game time ${t0} -> ${t1})`);

  // The hidden tab: the run pauses and the sound stops until the tab is back.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(300);
  const pausedWhileHidden = await probe(page, "paused");
  const soundWhileHidden = await audioState(page);
  await setHidden(false);
  await page.waitForTimeout(300);
  check(pausedWhileHidden === "true", `a hidden tab pauses the run (paused = ${pausedWhileHidden})`);
  await controlsClear(page, "the pause");
  check(soundWhileHidden === "suspended", `a hidden tab stops the sound (${soundWhileHidden})`);
  check((await audioState(page)) === "running", `the sound comes back with the tab (${await audioState(page)})`);
  // The run stays paused until the player says so.
  check((await probe(page, "paused")) === "true", "the run is still paused when the tab is back");
  const resume = await centre(page, "Devam");
  check(Math.min(resume.w, resume.h) >= 48, `Devam is ${resume.w.toFixed(0)} x ${resume.h.toFixed(0)} CSS px`);
  await page.touchscreen.tap(resume.x, resume.y);
  // It goes on after a 3-2-1 countdown of 3 s, paused through it.
  await page.waitForTimeout(500);
  check((await probe(page, "paused")) === "true", "the countdown holds the game");
  await page.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["paused"]) === "false", null,
                             { timeout: 8000 });
  check(true, "the resume control goes on with the run");

  // A context the phone suspends (a call, another app's sound) starts again at the next gesture,
  // not only the first one; a gesture while the tab is hidden leaves it held.
  await page.evaluate(() => Promise.all(window.__audioContexts.map((c) => c.suspend())));
  await setHidden(true);
  await page.touchscreen.tap(195, 70);  // the clock's text: no control there
  await page.waitForTimeout(300);
  const soundHiddenTap = await audioState(page);
  await setHidden(false);
  await page.waitForTimeout(300);
  await page.evaluate(() => Promise.all(window.__audioContexts.map((c) => c.suspend())));
  await page.touchscreen.tap(195, 70);
  await page.waitForFunction(() => window.__audioContexts.every((c) => c.state === "running"), null, { timeout: 5000 })
    .catch(() => {});
  check(soundHiddenTap === "suspended" && (await audioState(page)) === "running",
        `a later tap starts a suspended sound again (${await audioState(page)}; while hidden: ${soundHiddenTap})`);
  if ((await probe(page, "paused")) === "true") await page.touchscreen.tap(resume.x, resume.y);
  await page.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["paused"]) === "false", null,
                             { timeout: 5000 });

  // The run ends by itself without a player. The page goes away (`pagehide`) while the results
  // still count up: the record is in the page's storage at once. The page may come back from the
  // browser's back/forward cache: it plays on, and the count-up ends on the same record.
  await page.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["Results.canvas.enabled"]) === "true",
                             null, { timeout: 120000, polling: 50 });
  await controlsClear(page, "the results");
  const hide = await page.evaluate(() => {
    const p = (e) => Module.ccall("zy_probe", "string", ["string"], [e]);
    const rekor = () => (JSON.parse(window.localStorage.getItem("zirhli-yol/prefs") || "{}").ints || {}).Rekor;
    const before = { tank: p("Results.RestartKanvası.TankText.text"), rekor: rekor() };
    window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: true }));
    return { ...before, after: rekor(), total: p("Results.RestartKanvası.GPText.text"), frame: Number(p("frame")) };
  });
  check(hide.tank === "" && hide.rekor === undefined,
        `the page goes away while the results count up (tank line "${hide.tank}", stored ${hide.rekor})`);
  check(hide.after > 0 && hide.total === `TOTAL : ${hide.after}`,
        `and its pagehide stores the record at once (Rekor ${hide.after}, "${hide.total}")`);
  await page.waitForFunction((f) => Number(Module.ccall("zy_probe", "string", ["string"], ["frame"])) > f + 10,
                             hide.frame, { timeout: 10000 });
  await page.waitForTimeout(4000);  // the rest of the count-up's 3.75 s
  const stored = JSON.parse(await page.evaluate(() => window.localStorage.getItem("zirhli-yol/prefs")));
  check(stored.ints.Rekor === hide.after && (await probe(page, "Results.RestartKanvası.GPText.text")) === hide.total,
        `the page plays on after it; the count-up ends on the same record (Rekor ${stored.ints.Rekor})`);

  // The restart shows the advertisement card, with its words, as the desktop draws it.
  check((await probe(page, "adCard")) === "", "no advertisement card before the restart");
  const restart = await centre(page, "Restart");
  await page.touchscreen.tap(restart.x, restart.y);
  await page.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["adCard"]) !== "", null,
                             { timeout: 10000, polling: 50 });
  const card = await probe(page, "adCard");
  check(card === "Reklam / Oyun birazdan sürüyor", `the advertisement card shows its words ("${card}")`);
  await page.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["adCard"]) === "", null,
                             { timeout: 10000, polling: 100 });

  await page.reload();
  await gameUp(page);
  check((await probe(page, "int:Rekor")) === String(stored.ints.Rekor), "the record is kept across a reload");
  const shown = await probe(page, "RekorYazı.text.text");
  check(shown.includes(String(stored.ints.Rekor)), `and shown on the start screen ("${shown}")`);

  // The sound switch (in the settings, opened from the pause panel) is kept across a reload too.
  const tapControl = async (name) => { const c = await centre(page, name); await page.touchscreen.tap(c.x, c.y); };
  const until = (expr, value) => page.waitForFunction(([e, v]) =>
    Module.ccall("zy_probe", "string", ["string"], [e]) === v, [expr, value], { timeout: 10000 });
  await tapControl("Start");
  await until("int:Yürü", "1");
  await tapControl("Duraklat");
  await until("paused", "true");
  await tapControl("Ayarlar");
  await until("AyarlarPaneli.canvas.enabled", "true");
  await tapControl("Ses");
  await until("muted", "true");
  await page.waitForTimeout(200);
  await page.reload();
  await gameUp(page);
  check((await probe(page, "muted")) === "true" && (await probe(page, "int:SesKapalı")) === "1",
        "the sound switch is kept across a reload");

  // A full storage: the write is refused, what was stored stays, the console hears it once.
  const warnings = [];
  page.on("console", (m) => { if (m.type() === "warning") warnings.push(m.text()); });
  const before = await page.evaluate(() => {
    window.__setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException("the quota is used up", "QuotaExceededError"); };
    return window.localStorage.getItem("zirhli-yol/prefs");
  });
  const again = await centre(page, "Start");
  await page.touchscreen.tap(again.x, again.y);
  await page.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["int:Yürü"]) === "1", null,
                             { timeout: 10000 });
  await page.waitForTimeout(300);
  check((await page.evaluate(() => window.localStorage.getItem("zirhli-yol/prefs"))) === before,
        "a write refused for the quota leaves the stored record as it was");
  check(warnings.filter((w) => /could not write zirhli-yol\/prefs: QuotaExceededError/.test(w)).length === 1,
        "and says so once on the console, with the browser's reason");
  await page.evaluate(() => { Storage.prototype.setItem = window.__setItem; });

  // A corrupt stored value: a clean start, one console line, no broken page.
  await page.evaluate(() => window.localStorage.setItem("zirhli-yol/prefs", "{not json"));
  corruptValueRead = true;
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  await page.reload();
  await gameUp(page);
  check((await probe(page, "int:Rekor")) === "0", "a corrupt stored value gives a clean start");
  check(lines.filter((l) => /prefs/i.test(l)).length >= 1, "and says so on the console");
  check((await page.evaluate(() => window.localStorage.getItem("zirhli-yol/prefs.corrupt"))) === "{not json",
        "the corrupt value is kept aside for a person to look at");

  // A lone UTF-16 surrogate anywhere in the stored document (here in a key, and before a closing
  // quote) makes it foreign: set aside whole, said once on the console (a warning, besides the
  // engine's log), a clean start.
  for (const doc of ['{"ints": {"Rek\uD800or": 5, "Rekor": 7}}', '{"ints": {"Rekor": 7}, "strings": {"a": "x\uDC00"}}']) {
    await page.evaluate((d) => window.localStorage.setItem("zirhli-yol/prefs", d), doc);
    const said = [];
    const hear = (m) => { if (m.type() === "warning" && /prefs/i.test(m.text())) said.push(m.text()); };
    page.on("console", hear);
    await page.reload();
    await gameUp(page);
    page.off("console", hear);
    const aside = await page.evaluate(() => window.localStorage.getItem("zirhli-yol/prefs.corrupt"));
    const kept = await page.evaluate(() => window.localStorage.getItem("zirhli-yol/prefs"));
    const what = JSON.stringify(doc);
    check((await probe(page, "int:Rekor")) === "0" && !/Rek/.test(kept || ""), `${what} gives a clean start`);
    check(aside === doc, `${what} is set aside as it was`);
    check(said.length === 1 && /set aside as zirhli-yol\/prefs.corrupt/.test(said[0]),
          `${what} is said once on the console (${said.length}: ${said[0]})`);
  }
  // The browser's back (a phone's back gesture) during a run pauses it; a second one leaves.
  await tapControl("Start");
  await until("int:Yürü", "1");
  await page.waitForTimeout(300);
  const here = page.url();
  await page.evaluate(() => window.history.back());
  await until("paused", "true");
  check(page.url() === here, "the browser's back during a run pauses it and stays on the page");
  await page.evaluate(() => window.history.back());
  await page.waitForURL((u) => u.href !== here, { timeout: 10000 }).catch(() => {});
  check(page.url() !== here, `a second back leaves the page (for ${page.url()})`);

  // A start that fails ends on the Turkish message, never on the loading bar: the game's script
  // not there, or one that fails as it runs.
  for (const [what, answer, says] of [
    ["a game script the server does not have", { status: 404, body: "" }, "Oyun indirilemedi"],
    ["a game script that fails", { status: 200, contentType: "text/javascript", body: "throw new Error('broken');" },
     "Oyun başlatılamadı"]]) {
    const apart = await browser.newContext({ serviceWorkers: "block", locale: "tr-TR" });  // no worker's cache between
    const broken = await apart.newPage();
    await broken.route(/zirhli\.[0-9a-f]{10}\.js$/, (route) => route.fulfill(answer));
    await broken.goto(base);
    const text = await broken.waitForFunction(() => !document.getElementById("fault").hidden &&
      document.getElementById("loading").hidden && document.getElementById("fault-text").textContent, null, { timeout: 20000 })
      .then((h) => h.jsonValue(), () => "");
    check(String(text).startsWith(says), `${what}: "${text}"`);
    await apart.close();
  }

  // A phone's safe area (here the URL's stand-in for the device's insets, CSS px): every control
  // and text the start screen and the run show lies inside it, upright and turned.
  for (const [w, h, insets] of [[390, 844, [47, 0, 34, 0]], [844, 390, [0, 47, 21, 47]]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.goto(base + "?safe-area=" + insets.join(","));
    await gameUp(page);
    await page.waitForTimeout(300);
    const where = `${w}x${h} inside ${insets.join(",")}`;
    check((await probe(page, "ui.outside")) === "0", `${where}: nothing outside the safe area on the start screen`);
    await controlsClear(page, `${where}, the start screen`);
    const [t, r, b, l] = insets;
    const insideAll = async (names) => {
      for (const name of names) {
        const rect = (await page.evaluate((n) => Module.ccall("zy_control_rect", "string", ["string"], [n]), name))
          .split(" ").map(Number);
        const inside = rect.length === 4 && rect[0] >= l - 0.5 && rect[1] >= t - 0.5 &&
                       rect[0] + rect[2] <= w - r + 0.5 && rect[1] + rect[3] <= h - b + 0.5;
        check(inside, `${where}: ${name} at ${rect.map((v) => v.toFixed(0)).join(" ")}`);
      }
    };
    await insideAll(["Start", "Ayarlar", "NasılOynanır"]);
    // The settings, over the start screen: every choice inside too.
    await tapControl("Ayarlar");
    await page.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["AyarlarPaneli.canvas.enabled"]) === "true",
                               null, { timeout: 10000 });
    check((await probe(page, "ui.outside")) === "0", `${where}: nothing outside the safe area in the settings`);
    await insideAll(["Ses", "Titreşim", "SesDüzeyi", "Dil", "SarsıntıKapalı", "SolEl", "YarımEkran", "AyarlarKapat"]);
    await tapControl("AyarlarKapat");
    await page.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["AyarlarPaneli.canvas.enabled"]) === "false",
                               null, { timeout: 10000 });
    const start = await centre(page, "Start");
    await page.touchscreen.tap(start.x, start.y);
    await page.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["int:Yürü"]) === "1", null,
                               { timeout: 10000 });
    check((await probe(page, "ui.outside")) === "0", `${where}: nothing outside the safe area during a run`);
    await controlsClear(page, `${where}, a run`);
    check(Number(await probe(page, "ui.minTextCap")) >= 9 * 2, `${where}: capitals 9 CSS px or more`);
  }
  await page.setViewportSize({ width: 390, height: 844 });

  // A desktop browser: the mouse on the controls, the arrow keys steer.
  // Like most desktop browsers, it has no vibration (the call is taken away): no switch for it.
  const desktop = await browser.newContext({ viewport: { width: 1280, height: 720 }, locale: "en-US" });
  await desktop.addInitScript(() => { delete Navigator.prototype.vibrate; });
  const page2 = await desktop.newPage();
  page2.on("console", (m) => { if (m.type() === "error") consoleErrors.push(m.text()); });
  page2.on("pageerror", (e) => consoleErrors.push(e.message));
  await page2.goto(base + "?mute");
  await gameUp(page2);
  const rect2 = (n) => page2.evaluate((x) => Module.ccall("zy_control_rect", "string", ["string"], [x]), n);
  // An English browser: the first start speaks English and stores it.
  check((await probe(page2, "label:Start")) === "START" && (await probe(page2, "str:Dil")) === "en",
        `an English browser's first start is in English ("${await probe(page2, "label:Start")}")`);
  const pageWords = await page2.evaluate(() => ({ lang: document.documentElement.lang,
                                                  lost: document.querySelector("#lost p").textContent }));
  check(pageWords.lang === "en" && /^The graphics are lost/.test(pageWords.lost),
        `and so is the page's own message (${pageWords.lang}: "${pageWords.lost}")`);
  const a2 = await centre(page2, "Ayarlar");
  await page2.mouse.click(a2.x, a2.y);
  await page2.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["AyarlarPaneli.canvas.enabled"]) === "true",
                              null, { timeout: 10000 });
  check((await rect2("Titreşim")) === "" && (await rect2("Ses")) !== "",
        "a browser that cannot vibrate shows the sound switch and no vibration switch");
  const k2 = await centre(page2, "AyarlarKapat");
  await page2.mouse.click(k2.x, k2.y);
  await page2.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["AyarlarPaneli.canvas.enabled"]) === "false",
                              null, { timeout: 10000 });
  const s2 = await centre(page2, "Start");
  await page2.mouse.click(s2.x, s2.y);
  await page2.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["int:Yürü"]) === "1", null,
                              { timeout: 10000 });
  check(true, "a mouse click on start starts the run");
  const side2 = async () => Number((await probe(page2, "tankfbx.position")).slice(1, -1).split(",")[2]);
  const z0 = await side2();
  // Held until the vehicle has moved (a few frames; a loaded machine draws few of them a second).
  await page2.keyboard.down("ArrowLeft");
  await page2.waitForFunction((z) => Number(Module.ccall("zy_probe", "string", ["string"], ["tankfbx.position"])
                                               .slice(1, -1).split(",")[2]) !== z, z0, { timeout: 15000 })
    .catch(() => {});
  await page2.keyboard.up("ArrowLeft");
  const z1 = await side2();
  check(z1 !== z0, `the left arrow key steers (sideways ${z0} -> ${z1})`);
  // Held until the vehicle has moved the other way: D steers right beside the arrow (by where the
  // key sits), and so does a gamepad's d-pad, read through the Gamepad API in its standard mapping.
  const movesRight = async (what, hold, letGo) => {
    const from = await side2();
    await hold();
    await page2.waitForFunction((z) => Number(Module.ccall("zy_probe", "string", ["string"], ["tankfbx.position"])
                                                 .slice(1, -1).split(",")[2]) > z, from, { timeout: 15000 })
      .catch(() => {});
    await letGo();
    const to = await side2();
    check(to > from, `${what} steers right (sideways ${from} -> ${to})`);
  };
  await movesRight("the D key", () => page2.keyboard.down("KeyD"), () => page2.keyboard.up("KeyD"));
  await page2.evaluate(() => {
    const button = () => ({ pressed: false, touched: false, value: 0 });
    window.__pad = { id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: 1,
                     axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button) };
    navigator.getGamepads = () => [window.__pad];
  });
  const padButton = (i, down) => page2.evaluate(([b, d]) => {
    Object.assign(window.__pad.buttons[b], { pressed: d, value: d ? 1 : 0 });
    window.__pad.timestamp += 1;
  }, [i, down]);
  await movesRight("a gamepad's d-pad", () => padButton(15, true), () => padButton(15, false));
  check((await probe(page2, "paused")) === "false", "a gamepad plugged in mid-run just plays");
  await page2.evaluate(() => { navigator.getGamepads = () => [null]; });
  await page2.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["paused"]) === "true", null,
                              { timeout: 10000 }).catch(() => {});
  check((await probe(page2, "paused")) === "true", "a gamepad that goes away pauses the run");
  // The developer keys are the page's own unless it is opened with ?dev: S lays the road sign
  // ahead (x -630) only then.
  const sign = () => probe(page2, "Yol_İşareti.position");
  const signBefore = await sign();
  const pressedAt = Number(await probe(page2, "frame"));
  await page2.keyboard.press("s");
  await page2.waitForFunction((f) => Number(Module.ccall("zy_probe", "string", ["string"], ["frame"])) > f + 5, pressedAt,
                              { timeout: 10000 });
  check((await sign()) === signBefore, `without ?dev the S key does nothing (the sign stays at ${signBefore})`);
  await page2.goto(base + "?mute&dev");
  await gameUp(page2);
  await page2.keyboard.press("s");
  await page2.waitForFunction(() => Module.ccall("zy_probe", "string", ["string"], ["Yol_İşareti.position"])
                                      .startsWith("(-630,"), null, { timeout: 10000 });
  check(true, "with ?dev the S key lays the road sign ahead");
  await desktop.close();

  // A page whose stylesheet does not load (a server that sends it with another type, under
  // nosniff): the canvas then takes its CSS size from its own drawing buffer, which the game must
  // keep within the window times the pixel ratio instead of growing it every frame.
  const bare = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true });
  const page3 = await bare.newPage();
  await page3.route(/\/page\.[0-9a-f]+\.css$/, (r) => r.fulfill({
    status: 200, contentType: "text/plain", body: "html{}", headers: { "X-Content-Type-Options": "nosniff" } }));
  await page3.goto(base + "?mute");
  await page3.waitForFunction(() => performance.getEntriesByName("zirhli-first-frame").length > 0, null, { timeout: 60000 });
  const buffer = () => page3.evaluate(() => [canvas.width, canvas.height, innerWidth * devicePixelRatio, innerHeight * devicePixelRatio]);
  await page3.waitForTimeout(500);
  const early = await buffer();
  await page3.waitForTimeout(1000);
  const late = await buffer();
  check(late[0] <= late[2] && late[1] <= late[3] && late[0] === early[0] && late[1] === early[1],
        `without its stylesheet the canvas stays within the window (${early.slice(0, 2).join(" x ")}, then ` +
        `${late.slice(0, 2).join(" x ")}; the window ${late.slice(2).join(" x ")})`);
  // A tab hidden while the game starts (its start goes in stages, before it listens for the
  // tab's changes): the game knows it is hidden, and the autopilot's run waits paused.
  const page4 = await bare.newPage();
  await page4.addInitScript(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
  });
  await page4.goto(base + "?mute&autopilot");
  await page4.waitForFunction(() => performance.getEntriesByName("zirhli-first-frame").length > 0, null, { timeout: 60000 });
  await page4.waitForTimeout(1500);
  const hiddenStart = { paused: await probe(page4, "paused"), run: await probe(page4, "int:Yürü") };
  check(hiddenStart.paused === "true" || hiddenStart.run !== "1",
        `a tab hidden during the start is heard as hidden (paused ${hiddenStart.paused}, run ${hiddenStart.run})`);
  await bare.close();
} catch (e) {
  failures.push(String(e && e.stack || e));
  console.log("FAIL " + e);
} finally {
  await browser.close();
  server.close();
}

for (const e of consoleErrors) failures.push(`console error: ${e}`);
if (failures.length) {
  console.error(`browser test: ${failures.length} failure(s)`);
  for (const f of failures) console.error("  " + f);
  process.exit(1);
}
console.log("browser test: all passed");
