// The browser build's figures: the size of every file the page loads (raw and gzip -9), the time
// from opening the page to the first frame, and frames a second in headless Chromium's software
// WebGL2 (SwiftShader) on a phone-sized screen while the autopilot plays.
//   node bench/bench_web.mjs [SITE_DIR]     (after tools/web.sh --build-only; uses tests/web's Playwright)
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { createReadStream, readdirSync, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

const here = new URL(".", import.meta.url).pathname;
const { chromium } = createRequire(join(here, "../tests/web/package.json"))("playwright-core");
const site = resolve(process.argv[2] || join(here, "../build/web/site"));

let rawTotal = 0, gzTotal = 0, codeTotal = 0;
console.log("file            bytes     gzip -9");
for (const f of readdirSync(site).sort()) {
  const data = readFileSync(join(site, f));
  const gz = gzipSync(data, { level: 9 }).length;
  rawTotal += data.length;
  gzTotal += gz;
  if (/\.(js|wasm)$/.test(f)) codeTotal += data.length;
  console.log(`${f.padEnd(14)} ${String(data.length).padStart(8)} ${String(gz).padStart(10)}`);
}
console.log(`${"all".padEnd(14)} ${String(rawTotal).padStart(8)} ${String(gzTotal).padStart(10)}`);
console.log(`.wasm + .js: ${codeTotal} bytes (${(codeTotal / 1048576).toFixed(2)} MiB)`);

const server = createServer((req, res) => {
  const file = join(site, new URL(req.url, "http://x").pathname.replace(/^\/$/, "/index.html"));
  try {
    statSync(file);
    res.writeHead(200, { "Content-Type": file.endsWith(".wasm") ? "application/wasm" : file.endsWith(".html") ? "text/html" : "application/octet-stream" });
    createReadStream(file).pipe(res);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath, args });
for (const [w, h, dpr] of [[390, 844, 2], [390, 844, 1], [844, 390, 2]]) {
  const context = await browser.newContext({ viewport: { width: w, height: h }, deviceScaleFactor: dpr, hasTouch: true });
  const page = await context.newPage();
  const starts = [];
  for (let i = 0; i < 3; i++) {
    await page.goto(`http://127.0.0.1:${server.address().port}/?autopilot&seed=1`);
    await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
    starts.push(await page.evaluate(() => Math.round(performance.now())));
  }
  const frame = () => page.evaluate(() => Number(Module.ccall("zy_probe", "string", ["string"], ["frame"])));
  await page.waitForTimeout(2000);
  const f0 = await frame(), t0 = Date.now();
  await page.waitForTimeout(5000);
  const fps = ((await frame()) - f0) * 1000 / (Date.now() - t0);
  console.log(`${w} x ${h} CSS px at ${dpr}x: page opened to first frame ${starts.join(", ")} ms; ${fps.toFixed(1)} frames a second`);
  await context.close();
}
await browser.close();
server.close();
