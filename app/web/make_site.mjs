// Writes the browser build's site from the linked game (zirhli.js, .wasm, .data in STAGE):
//   - every file but index.html, the manifest and the worker under a content-hashed name
//     (zirhli.<hash>.wasm ...), so a server may keep them a year and a new build never mixes with
//     an old one;
//   - the icons (192 and 512 px, a maskable 192 and the apple-touch-icon) cut from a frame of the
//     game itself: the page is opened in headless Chromium on the start screen (nothing moves
//     there, so every build of the same sources gives the same picture), the vehicle on the road
//     is cut out, and Debian's Pillow (icons.py) scales it; the start screen upright and turned
//     are the manifest's screenshots;
//   - manifest.webmanifest, page.js (the page's script, with the hashed names and sizes the
//     loader needs), page.css and index.html;
//   - sw.js, a Workbox service worker that precaches every file a visit needs, with its revision;
//   - a .br (brotli 11) and a .gz (gzip 9) beside every file that compresses.
//
//   node make_site.mjs STAGE_DIR INDEX_TEMPLATE SITE_DIR PYTHON
import { createHash } from "node:crypto";
import { execFileSync, spawnSync } from "node:child_process";
import { createReadStream, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { basename, dirname, extname, join, resolve } from "node:path";
import { brotliCompressSync, constants as zlib, gzipSync } from "node:zlib";

const here = dirname(new URL(import.meta.url).pathname);
const [stage, template, site, python, sceneFile] = process.argv.slice(2).map((p) => p && resolve(p));
if (!stage || !template || !site || !python) {
  console.error("usage: node make_site.mjs STAGE_DIR INDEX_TEMPLATE SITE_DIR PYTHON");
  process.exit(2);
}
const require = createRequire(join(here, "package.json"));
// Node 18 (Debian 12's) has the Web Crypto API only as a module, not yet as the global `crypto`
// that newer packages of the site's tools reach for, here and in the worker threads the service
// worker's minifier starts: such a node runs this script again with the global switched on.
if (!globalThis.crypto) {
  const again = spawnSync(process.execPath, ["--experimental-global-webcrypto", ...process.execArgv, ...process.argv.slice(1)],
                          { stdio: "inherit" });
  process.exit(again.status === null ? 1 : again.status);
}
function need(name) {
  try {
    return require(name);
  } catch (e) {
    if (e && e.code === "MODULE_NOT_FOUND" && String(e.message).includes(`'${name}'`)) {
      console.error(`make_site: the npm package ${name} is missing: run (cd app/web && npm ci)`);
    } else {
      console.error(`make_site: the npm package ${name} does not load under node ${process.version}: ${(e && e.stack) || e}`);
    }
    process.exit(2);
  }
}
const { generateSW } = need("workbox-build");
const { chromium } = need("playwright-core");

// The game's look, for the browser's frame around it and its splash.
const THEME = "#1b2430";
const HASHED = /\.[0-9a-f]{10}\./;  // how a hashed name looks (the worker's cache-busting rule too)

const hashOf = (data) => createHash("sha256").update(data).digest("hex").slice(0, 10);
function hashedName(name, data) {
  const ext = extname(name);
  return `${basename(name, ext)}.${hashOf(data)}${ext}`;
}

rmSync(site, { recursive: true, force: true });
mkdirSync(site, { recursive: true });

// --- the game's files under their hashed names -------------------------------------------------
const files = {};  // the name the game asks for -> { url, bytes }
function putHashed(name, data) {
  const url = hashedName(name, data);
  writeFileSync(join(site, url), data);
  return url;
}
for (const name of ["zirhli.js", "zirhli.wasm", "zirhli.data"]) {
  const data = readFileSync(join(stage, name));
  files[name] = { url: putHashed(name, data), bytes: data.length };
}
// The page's own files, beside index.html in the sources.
const pageDir = dirname(template);
const pageFile = (name) => readFileSync(join(pageDir, name), "utf8");
function substitute(text, source, pairs) {
  for (const [token, value] of pairs) {
    if (!text.includes(token)) throw new Error(`make_site: ${source} has no ${token}`);
    text = text.split(token).join(value);
  }
  return text;
}
const pageUrls = {
  "page.js": putHashed("page.js", substitute(pageFile("page.js"), "page.js", [
    ["/*@FILES@*/null", JSON.stringify(files)], ["/*@TEXTS@*/null", JSON.stringify(pageTexts(sceneFile))]])),
  "page.css": putHashed("page.css", pageFile("page.css")),
  "best_run.js": putHashed("best_run.js", readFileSync(join(stage, "best_run.js"))),
};

// The page's own messages: the "sayfa." entries of the scene's table of texts, by language.
function pageTexts(file) {
  const find = (objects) => {
    for (const o of objects || []) {
      if (o.name === "Metinler") return o;
      const hit = find(o.children);
      if (hit) return hit;
    }
    return null;
  };
  const table = (find(JSON.parse(readFileSync(file, "utf8")).objects)?.components || []).find((c) => c.type === "TextTable");
  if (!table) throw new Error(`${file}: no table of texts ('Metinler')`);
  const out = {};
  for (const l of table.languages) {
    out[l.code] = {};
    for (const t of l.texts) if (t.key.startsWith("sayfa.")) out[l.code][t.key] = t.text;
  }
  return out;
}

function writeIndex(icons) {
  const html = substitute(readFileSync(template, "utf8"), template, [
    ['src="page.js"', `src="${pageUrls["page.js"]}"`],
    ['href="page.css"', `href="${pageUrls["page.css"]}"`],
    ['src="best_run.js"', `src="${pageUrls["best_run.js"]}"`],
    ["@ICON@", icons.icon],
    ["@APPLE_ICON@", icons.apple],
  ]);
  writeFileSync(join(site, "index.html"), html);
}

// --- the icons' picture and the screenshots: the start screen ------------------------------------
// A phone-shaped page on the start screen, where the game stands still until a run starts (the
// same seed, the same picture at every build): the vehicle on the road between the start
// control above and the switches below is cut out at four device pixels per CSS pixel for the
// icons; the whole screen, upright and turned, at one pixel per CSS pixel, for the manifest.
const ICON_CUT = { x: 130, y: 392, width: 130, height: 130 };  // CSS px of a 390 x 844 screen
async function gameFrames(out) {
  writeIndex({ icon: "data:,", apple: "data:," });
  const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };
  const server = createServer((req, res) => {
    const path = new URL(req.url, "http://x").pathname.replace(/^\/$/, "/index.html");
    const file = join(site, basename(path));
    if (!existsSync(file)) return res.writeHead(404).end();
    res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
    createReadStream(file).pipe(res);
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  let executablePath = "";
  try {
    executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  } catch {
    throw new Error("make_site: chromium is missing (the icons are drawn by it): run tools/install-deps.sh");
  }
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await chromium.launch({ executablePath, args });
  const shoot = async (width, height, ratio, path, clip) => {
    const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/?seed=1&mute&render-scale=1&dpr=${ratio}`);
    await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 90000 });
    // A few frames: the first ones may still lay out the texts.
    await page.waitForFunction(() => Number(Module.ccall("zy_probe", "string", ["string"], ["frame"])) > 10, null,
                               { timeout: 60000, polling: 50 });
    if (errors.length) throw new Error("make_site: the page failed: " + errors.join("; "));
    await page.screenshot({ path, clip });
    await page.close();
  };
  try {
    await shoot(390, 844, 4, out.icon, ICON_CUT);
    await shoot(390, 844, 1, out.narrow);
    await shoot(844, 390, 1, out.wide);
  } finally {
    await browser.close();
    server.close();
  }
}

const work = join(dirname(site), "site-work");
mkdirSync(work, { recursive: true });
const shots = { icon: join(work, "frame.png"), narrow: join(work, "screen-narrow.png"), wide: join(work, "screen-wide.png") };
await gameFrames(shots);
execFileSync(python, [join(here, "icons.py"), shots.icon, work, THEME, shots.narrow, shots.wide], { stdio: "inherit" });

const icons = {};
for (const name of ["icon-192.png", "icon-512.png", "icon-maskable-192.png", "apple-touch-icon.png",
                    "screenshot-narrow.png", "screenshot-wide.png"])
  icons[name] = putHashed(name, readFileSync(join(work, name)));

// --- the manifest and the page ------------------------------------------------------------------
const manifest = {
  name: "Zırhlı Yol",
  short_name: "Zırhlı Yol",
  description: "Zırhlı araçla yolda kal, engellerden kaç, hızlanınca ateş et.",
  lang: "tr",
  dir: "ltr",
  id: "./",
  start_url: "./",
  scope: "./",
  display: "fullscreen",
  display_override: ["fullscreen", "standalone"],
  orientation: "any",
  theme_color: THEME,
  background_color: THEME,
  categories: ["games"],
  icons: [
    { src: icons["icon-192.png"], sizes: "192x192", type: "image/png", purpose: "any" },
    { src: icons["icon-512.png"], sizes: "512x512", type: "image/png", purpose: "any" },
    { src: icons["icon-maskable-192.png"], sizes: "192x192", type: "image/png", purpose: "maskable" },
  ],
  // For the browser's richer install dialog: the start screen on a phone held upright and turned.
  screenshots: [
    { src: icons["screenshot-narrow.png"], sizes: "390x844", type: "image/png", form_factor: "narrow", label: "Başlangıç ekranı" },
    { src: icons["screenshot-wide.png"], sizes: "844x390", type: "image/png", form_factor: "wide", label: "Başlangıç ekranı, yan çevrilmiş" },
  ],
};
writeFileSync(join(site, "manifest.webmanifest"), JSON.stringify(manifest, null, 2) + "\n");
writeIndex({ icon: icons["icon-192.png"], apple: icons["apple-touch-icon.png"] });

// --- the service worker --------------------------------------------------------------------------
// Precaches every file. A new build's worker takes over once it has cached all of the new build
// (index.html registers it after the first frame, when the page holds its files); the old
// build's files and caches go then, and the next load is the new build.
const { count, size, warnings } = await generateSW({
  globDirectory: site,
  globPatterns: ["**/*"],
  // The screenshots and the large and maskable icons are for installing only (a launcher keeps its
  // own copy of the icon): not part of what a visit downloads.
  globIgnores: ["sw.js", "**/*.br", "**/*.gz", "screenshot-*", "icon-512.*", "icon-maskable-*"],
  swDest: join(site, "sw.js"),
  mode: "production",
  inlineWorkboxRuntime: true,
  sourcemap: false,
  cacheId: "zirhli-yol",
  cleanupOutdatedCaches: true,
  clientsClaim: true,
  skipWaiting: true,
  navigateFallback: "index.html",
  ignoreURLParametersMatching: [/.*/],  // ?seed=7, ?autopilot ... are the same page
  dontCacheBustURLsMatching: HASHED,
  maximumFileSizeToCacheInBytes: 16 * 1024 * 1024,
});
for (const w of warnings) console.warn("make_site: workbox: " + w);

// --- precompressed copies -------------------------------------------------------------------------
const COMPRESSED_ALREADY = new Set([".png", ".webp", ".jpg"]);
let raw = 0, br = 0;
for (const name of readdirSync(site).sort()) {
  const path = join(site, name);
  if (!statSync(path).isFile() || COMPRESSED_ALREADY.has(extname(name))) continue;
  const data = readFileSync(path);
  const b = brotliCompressSync(data, { params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: data.length } });
  writeFileSync(path + ".br", b);
  writeFileSync(path + ".gz", gzipSync(data, { level: 9 }));
  raw += data.length;
  br += b.length;
}
console.log(`make_site: ${site}: ${readdirSync(site).length} files; ${count} precached (${(size / 1024).toFixed(0)} KiB); ` +
            `compressible ${(raw / 1024).toFixed(0)} KiB, ${(br / 1024).toFixed(0)} KiB as brotli`);
