#!/usr/bin/env bash
# Source checks that CI runs beside the tests: the committed scene is what the generator makes,
# and every C++ source follows the root .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."

python3 tools/scene/build.py --check

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
bad=()
for f in "${sources[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if [ ${#bad[@]} -ne 0 ]; then
  echo "check-sources: not clang-formatted (run: clang-format -i FILE):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-sources: scene current, ${#sources[@]} C++ files formatted"
