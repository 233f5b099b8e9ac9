#!/usr/bin/env bash
# Source checks that CI runs beside the tests: the committed scene is what the generator makes,
# and every C++ source in the tree follows the root .clang-format: whatever the build's globs
# could compile, tracked by git or not yet (build/ and node_modules/ aside).
#   tools/check-sources.sh
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "") ;;
  *) echo "check-sources: takes no arguments (see --help)" >&2; exit 2 ;;
esac

python3 tools/scene/build.py --check

mapfile -d '' -t sources < <(find . \( -path ./build -o -name node_modules -o -path ./.git \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
bad=()
for f in "${sources[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("${f#./}"); fi
done
if [ ${#bad[@]} -ne 0 ]; then
  echo "check-sources: not clang-formatted (run: clang-format -i FILE):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-sources: scene current, ${#sources[@]} C++ files formatted"
