#!/usr/bin/env bash
# Makes the pictures in docs/ again. It REWRITES the committed PNGs there (check them with
# `git diff --stat docs/` and commit the ones that changed for a reason):
#   desktop  docs/screenshot.png, docs/{start,run,pause,settings,howto,crash,results,record}-{1280x720,390x844,844x390}.png,
#            docs/render-scale-{1,0.75,0.5}.png: the desktop game (native-release) under Xvfb
#            with Mesa's software renderer, frames of 1/60 s, so the same build gives the same
#            pictures
#   web      docs/web-portrait.png and docs/web-landscape.png: the page (tools/web.sh
#            --build-only) in headless Chromium at 390 x 844 and 844 x 390 CSS px, twice the
#            pixels, the autopilot playing for a few seconds of real time
#   tools/docs-pictures.sh [desktop|web ...]    (no argument: both)
# Nothing else is written outside build/: every run's preferences are in a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(desktop web)
for p in "${parts[@]}"; do
  case "$p" in
    desktop|web) ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "docs-pictures: unknown part '$p' (desktop or web)" >&2; exit 2 ;;
  esac
done
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

desktop() {
  cmake --preset native-release >/dev/null
  cmake --build --preset native-release -j "$jobs" --target zirhli
  local game=build/native-release/app/desktop/zirhli n=0
  # shot OUT SIZE FRAMES TIMELINE [OPTION...]: one picture, with a fresh store.
  shot() {
    local out=$1 size=$2 frames=$3 timeline=$4
    shift 4
    n=$((n + 1))
    printf '%b' "$timeline" >"$tmp/$n.tl"
    mkdir -p "$tmp/$n"  # a store of its own, and no best run kept by another picture's run
    # One locale for every machine: the first start's language (Turkish) and the decimal point.
    # Mesa keeps no shader cache (it would write into the home folder).
    LC_ALL=C.UTF-8 MESA_SHADER_CACHE_DISABLE=true xvfb-run -a -s "-screen 0 1280x900x24" "$game" --size "$size" --frames "$frames" --screenshot "$out" \
      --timeline "$tmp/$n.tl" --prefs "$tmp/$n/prefs.json" --mute "$@" >/dev/null
    echo "docs-pictures: $out"
  }
  # A run played by the autopilot, at 35 s.
  shot docs/screenshot.png 1280x720 2100 '' --autopilot
  for size in 1280x720 390x844 844x390; do
    shot "docs/start-$size.png" "$size" 30 '0 setint Rekor 178\n'
    shot "docs/run-$size.png" "$size" 300 '0 setint Rekor 178\n10 click Start\n'
    shot "docs/pause-$size.png" "$size" 230 '0 setint Rekor 178\n10 click Start\n200 click Duraklat\n'
    shot "docs/settings-$size.png" "$size" 30 '0 setint Rekor 178\n10 click Ayarlar\n'
    shot "docs/howto-$size.png" "$size" 30 '0 setint Rekor 178\n0 setstr Dil en\n10 click NasılOynanır\n'
    # A crash at 10 s, a fifth of a second on: the wreck's explosion as the camera flies on to it.
    shot "docs/crash-$size.png" "$size" 612 '0 setint Rekor 178\n10 click Start\n600 call tankfbx.SürüsYap.Çarpma\n'
    # A run that ends in a crash at 20 s; its results counted up.
    shot "docs/results-$size.png" "$size" 1500 '0 setint Rekor 178\n10 click Start\n1200 call tankfbx.SürüsYap.Çarpma\n'
    # A short run that beats a best of 2: the new record.
    shot "docs/record-$size.png" "$size" 1000 '0 setint Rekor 2\n0 setint Koruma 1\n10 click Start\n600 setint Koruma 0\n600 call tankfbx.SürüsYap.Çarpma\n'
  done
  # The render scales, with the shield on (nothing ends the run) and explosions going.
  for s in 1 0.75 0.5; do
    shot "docs/render-scale-$s.png" 1280x720 420 '0 setint Koruma 1\n0 click Start\n' --render-scale "$s"
  done
}

web() {
  bash tools/web.sh --build-only
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  node --input-type=module - "$PWD" <<'JS'
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";

const root = process.argv[2];
const site = join(root, "build/web/site");
const { chromium } = createRequire(join(root, "tests/web/package.json"))("playwright-core");
const types = { ".wasm": "application/wasm", ".html": "text/html", ".js": "text/javascript" };
const server = createServer((req, res) => {
  const file = join(site, new URL(req.url, "http://x").pathname.replace(/^\/$/, "/index.html"));
  try {
    statSync(file);
    res.writeHead(200, { "Content-Type": types[file.slice(file.lastIndexOf("."))] || "application/octet-stream" });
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
try {
  for (const [name, w, h] of [["portrait", 390, 844], ["landscape", 844, 390]]) {
    const context = await browser.newContext({ viewport: { width: w, height: h }, deviceScaleFactor: 2,
                                               hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/?autopilot&seed=1&mute`);
    await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
    // Into the run: the autopilot has started it and the road is busy.
    await page.waitForFunction(() => Number(Module.ccall("zy_probe", "string", ["string"], ["time"])) > 8, null,
                               { timeout: 120000, polling: 200 });
    const out = join(root, `docs/web-${name}.png`);
    await page.screenshot({ path: out });
    console.log(`docs-pictures: docs/web-${name}.png`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
JS
}

for p in "${parts[@]}"; do "$p"; done
