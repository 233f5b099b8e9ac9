#!/usr/bin/env bash
# The site's build: the same sources give the same site, byte for byte (make_site.mjs run again on
# the same linked game), and Debian 12's own node 18 builds it too (unpacked from its package
# beside the machine's node, never installed over it; its few libraries outside the package,
# node-cjs-module-lexer and node-undici, come with tools/install-deps.sh web) with the same
# files, and so does Debian 12's npm version, 9.2.0, installing the site's tools under node 18.
# Everything it writes is under build/.
#   bash tests/web/site_build_test.sh [BUILD_DIR]     (default build/web, after its zy_site)
set -euo pipefail
repo=$(cd -- "$(dirname -- "$0")/../.." && pwd)
web=$(cd -- "${1:-$repo/build/web}" && pwd)
site=$web/site
[ -f "$site/index.html" ] || { echo "site build test: no site in $site (build the web preset first)" >&2; exit 2; }
make_site=("$repo/app/web/make_site.mjs" "$web/stage" "$repo/app/web/index.html")
failures=0

# Made again: the same bytes.
rm -rf "$web/site-again"
node "${make_site[@]}" "$web/site-again" /usr/bin/python3 "$repo/scene/main.scene.json" >/dev/null
if diff -r "$site" "$web/site-again" >/dev/null; then
  echo "ok   the site made again from the same sources is the same, byte for byte"
else
  echo "FAIL the site made again differs:"; diff -rq "$site" "$web/site-again" | head -5
  failures=$((failures + 1))
fi

# Debian 12's node 18: its package and libnode's, downloaded once into build/.
node18=$repo/build/node18
if [ ! -x "$node18/root/usr/bin/node" ]; then
  version=$(apt-cache madison nodejs | awk -F'|' '$2 ~ /^ *18\./ { gsub(/ /, "", $2); print $2; exit }')
  [ -n "$version" ] || { echo "site build test: apt knows no Debian nodejs 18 (run apt-get update)" >&2; exit 2; }
  rm -rf "$node18" && mkdir -p "$node18/debs"
  (cd "$node18/debs" && apt-get download -q "nodejs=$version" "libnode108=$version" >/dev/null)
  for deb in "$node18"/debs/*.deb; do dpkg-deb -x "$deb" "$node18/root"; done
fi
run18() { LD_LIBRARY_PATH="$node18/root/usr/lib/x86_64-linux-gnu" "$node18/root/usr/bin/node" "$@"; }
echo "     node $(run18 --version) from Debian's package, beside the machine's $(node --version)"
rm -rf "$web/site-node18"
if run18 "${make_site[@]}" "$web/site-node18" /usr/bin/python3 "$repo/scene/main.scene.json" >"$web/site-node18.log" 2>&1; then
  # Its zlib and brotli may pack differently: the files and what they hold are the same.
  same=0
  for f in "$site"/*; do
    name=$(basename "$f")
    [ -f "$web/site-node18/$name" ] || { same=1; echo "     missing: $name"; continue; }
    case "$name" in
      *.gz) cmp -s <(gzip -dc "$f") <(gzip -dc "$web/site-node18/$name") || { same=1; echo "     differs: $name"; } ;;
      *.br) ;;  # unpacked by node 18 itself, below
      *) cmp -s "$f" "$web/site-node18/$name" || { same=1; echo "     differs: $name"; } ;;
    esac
  done
  run18 -e '
    const { readdirSync, readFileSync } = require("fs"), { brotliDecompressSync } = require("zlib"), dir = process.argv[1];
    for (const f of readdirSync(dir).filter((n) => n.endsWith(".br")))
      if (!brotliDecompressSync(readFileSync(dir + "/" + f)).equals(readFileSync(dir + "/" + f.slice(0, -3)))) {
        console.log("     differs: " + f); process.exitCode = 1; }' "$web/site-node18" || same=1
  [ "$(ls "$site" | wc -l)" = "$(ls "$web/site-node18" | wc -l)" ] || same=1
  if [ "$same" = 0 ]; then echo "ok   node 18 builds the same site"; else echo "FAIL node 18's site differs"; failures=$((failures + 1)); fi
else
  echo "FAIL node 18 does not build the site:"; tail -5 "$web/site-node18.log"
  failures=$((failures + 1))
fi

# Debian 12's npm is 9.2.0: that npm (from the npm registry, as npm itself publishes it; Debian's
# package is the same version with Debian's own copies of its libraries, some 420 packages) under
# node 18 installs the site's tools from their lock file (npm ci), and they build the same site.
npm9=$web/npm9
if [ ! -f "$npm9/npm/bin/npm-cli.js" ]; then
  rm -rf "$npm9" && mkdir -p "$npm9/npm"
  (cd "$npm9" && npm pack --silent npm@9.2.0 >/dev/null && tar -xzf npm-9.2.0.tgz -C npm --strip-components=1)
fi
tools=$npm9/site-tools
rm -rf "$tools" "$web/site-npm9" && mkdir -p "$tools"
cp "$repo/app/web/make_site.mjs" "$repo/app/web/icons.py" "$repo/app/web/package.json" "$repo/app/web/package-lock.json" "$tools/"
echo "     npm $(run18 "$npm9/npm/bin/npm-cli.js" --version) under node 18"
if (cd "$tools" && run18 "$npm9/npm/bin/npm-cli.js" ci --no-audit --no-fund --loglevel=error) >"$web/npm9.log" 2>&1 &&
   run18 "$tools/make_site.mjs" "$web/stage" "$repo/app/web/index.html" "$web/site-npm9" /usr/bin/python3 \
     "$repo/scene/main.scene.json" >>"$web/npm9.log" 2>&1; then
  if diff -r "$web/site-node18" "$web/site-npm9" >/dev/null; then
    echo "ok   npm 9 under node 18 installs the site's tools (npm ci), and they build the same site"
  else
    echo "FAIL the site built with npm 9's tools differs:"; diff -rq "$web/site-node18" "$web/site-npm9" | head -5
    failures=$((failures + 1))
  fi
else
  echo "FAIL npm 9 under node 18 does not install or build the site's tools:"; tail -5 "$web/npm9.log"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || { echo "site build test: $failures failure(s)" >&2; exit 1; }
echo "site build test: all passed"
