// Writes the browser build's site from the linked game (zirhli.js, .wasm, .data in STAGE):
//   - every file but index.html, the manifest and the worker under a content-hashed name
//     (zirhli.<hash>.wasm ...), so a server may keep them a year and a new build never mixes with
//     an old one;
//   - the icons (192 and 512 px, a maskable 192 and the apple-touch-icon) cut from a frame of the
//     game itself: the page is opened in headless Chromium with the built-in player, a picture of
//     the vehicle on the road is taken, and Debian's Pillow (icons.py) scales it;
//   - manifest.webmanifest, and index.html with the hashed names and sizes the loader needs;
//   - sw.js, a Workbox service worker that precaches every file with its revision;
//   - a .br (brotli 11) and a .gz (gzip 9) beside every file that compresses.
//
//   node make_site.mjs STAGE_DIR INDEX_TEMPLATE SITE_DIR PYTHON
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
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
function need(name) {
  try {
    return require(name);
  } catch {
    console.error(`make_site: the npm package ${name} is missing: run (cd app/web && npm ci)`);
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
for (const name of ["zirhli.js", "zirhli.wasm", "zirhli.data", "best_run.js"]) {
  const data = readFileSync(join(stage, name));
  const url = hashedName(name, data);
  writeFileSync(join(site, url), data);
  files[name] = { url, bytes: data.length };
}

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
  let html = readFileSync(template, "utf8");
  const put = (token, value) => {
    if (!html.includes(token)) throw new Error(`make_site: ${template} has no ${token}`);
    html = html.split(token).join(value);
  };
  put("/*@FILES@*/null", JSON.stringify(files));
  put('src="best_run.js"', `src="${files["best_run.js"].url}"`);
  put("/*@TEXTS@*/null", JSON.stringify(pageTexts(sceneFile)));
  put("@ICON@", icons.icon);
  put("@APPLE_ICON@", icons.apple);
  writeFileSync(join(site, "index.html"), html);
}

// --- the icons' picture: a frame of the game, vehicle on the road --------------------------------
// A phone-shaped page at three device pixels per CSS pixel, the built-in player driving; after a
// few seconds of the run the vehicle is in the middle of the lower half, clear of the controls.
async function gameFrame(out) {
  writeIndex({ icon: "data:,", apple: "data:," });
  const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm" };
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
  try {
    const page = await browser.newPage({ viewport: { width: 600, height: 640 }, deviceScaleFactor: 3 });
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/?autopilot&seed=1&mute&render-scale=1&dpr=3`);
    await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
    await page.waitForFunction(() => Number(Module.ccall("zy_probe", "string", ["string"], ["time"])) > 2.5, null,
                               { timeout: 60000, polling: 50 });
    if (errors.length) throw new Error("make_site: the page failed: " + errors.join("; "));
    // The road and the vehicle between the gauges above and the steering arrows below.
    await page.screenshot({ path: out, clip: { x: 210, y: 268, width: 180, height: 180 } });
  } finally {
    await browser.close();
    server.close();
  }
}

const work = join(dirname(site), "site-work");
mkdirSync(work, { recursive: true });
const frame = join(work, "frame.png");
await gameFrame(frame);
execFileSync(python, [join(here, "icons.py"), frame, work, THEME], { stdio: "inherit" });

const icons = {};
for (const name of ["icon-192.png", "icon-512.png", "icon-maskable-192.png", "apple-touch-icon.png"]) {
  const data = readFileSync(join(work, name));
  icons[name] = hashedName(name, data);
  writeFileSync(join(site, icons[name]), data);
}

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
  globIgnores: ["sw.js", "**/*.br", "**/*.gz"],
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
