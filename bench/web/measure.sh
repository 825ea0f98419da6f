#!/usr/bin/env bash
# The browser edition's figures, printed and not judged:
#   - mirvane.html's size, raw and gzipped;
#   - in headless Chromium (page_bench.mjs): navigation to the start screen beside a blank page's
#     load, the longest main-thread task during a 100 KB paste, key to cell, processor time over
#     5 s idle at a prompt beside a blank page's;
#   - the numeric operations in one self-timed runner built three ways: WebAssembly under Node, and
#     natively with the software extended type and with the x87's.
# Usage: bench/web/measure.sh [path to mirvane.html]   (default: builds it with scripts/web.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."

page=${1:-}
if [[ -z $page ]]; then
  page=$(scripts/web.sh | tail -n 1)
fi
page=$(realpath "$page")
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >&2)

echo "== mirvane.html"
printf '%-62s %s\n' "size, raw" "$(stat -c %s "$page") bytes"
printf '%-62s %s\n' "size, gzipped (gzip -9)" "$(gzip -9 -c "$page" | wc -c) bytes"

echo "== the page in headless Chromium"
MIRVANE_PAGE=$page node bench/web/page_bench.mjs

echo "== the numeric operations (ns per operation, median of 7)"
out=build/bench-web
mkdir -p "$out"
sources=(numeric/*.cpp bench/web/numeric_runner.cpp)
flags=(-std=c++20 -O3 -DNDEBUG -I.)
g++ "${flags[@]}" "${sources[@]}" -o "$out/numeric_runner_x87"
g++ "${flags[@]}" -DMIRVANE_SOFT_EXTENDED "${sources[@]}" -o "$out/numeric_runner_software"
wasm=yes
NODE_PATH=/usr/share/nodejs em++ "${flags[@]}" "${sources[@]}" -sSINGLE_FILE=1 -sENVIRONMENT=node \
  -o "$out/numeric_runner.js" 2>"$out/em++.log" || wasm=no
"$out/numeric_runner_x87" | grep -v '^#' >"$out/x87.csv"
"$out/numeric_runner_software" | grep -v '^#' >"$out/software.csv"
if [[ $wasm == yes ]]; then
  node "$out/numeric_runner.js" | grep -v '^#' >"$out/wasm.csv"
else
  echo "(the WebAssembly runner did not build: $(grep -m1 error "$out/em++.log"))"
  : >"$out/wasm.csv"
fi
printf '%-40s %10s %10s %10s %12s\n' operation x87 software wasm wasm/software
awk -F'\t' '
  FILENAME ~ /x87/ { x87[$1] = $2; order[++n] = $1; next }
  FILENAME ~ /software/ { software[$1] = $2; next }
  { wasm[$1] = $2 }
  END {
    for (i = 1; i <= n; i++) {
      name = order[i]
      w = (name in wasm) ? sprintf("%.1f", wasm[name]) : "-"
      r = (name in wasm) ? sprintf("%.2f", wasm[name] / software[name]) : "-"
      printf "%-40s %10.1f %10.1f %10s %12s\n", name, x87[name], software[name], w, r
    }
  }' "$out/x87.csv" "$out/software.csv" "$out/wasm.csv"
