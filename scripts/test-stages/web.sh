#!/usr/bin/env bash
# Builds the program for a web page with Emscripten, and the unit tests the same way, run under
# Node: the whole suite but the terminal scenarios (they drive the native program in tmux) and the
# death tests (they fork, which a page's program cannot). Then the page itself, and the browser
# tests of it when tests/web/run.sh is there, and its benchmark.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/ctest.sh

scripts/deps.sh web
build=build/web-tests
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-web.cmake \
  -DCMAKE_BUILD_TYPE=Release -DMIRVANE_WARNINGS_AS_ERRORS=ON >/dev/null
timeout 2400 cmake --build "$build" -j "$(nproc)"
status=0
run_ctest "$build" web -E '^terminal_|DeathTest' || status=1

page=$(scripts/web.sh | tail -n 1)
echo "mirvane.html: $(stat -c %s "$page") bytes, $(gzip -9 -c "$page" | wc -c) gzipped"
if [[ -e tests/web/run.sh ]]; then
  log=$(mktemp)
  # The native reference comes from the test command's first build when it is there.
  native=()
  [[ -e build/test/build.ninja ]] && native=(env MIRVANE_NATIVE_BUILD="$PWD/build/test")
  "${native[@]}" bash tests/web/run.sh | tee "$log" || status=1
  # node's test runner ends with "# pass N" and "# fail N".
  passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log" | tail -n 1)
  browser_failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log" | tail -n 1)
  record_test_counts "web browser tests (node, outside ctest)" "${passed:-0}" "${browser_failed:-0}"
  [[ -n $passed ]] || status=1
  rm -f "$log"
fi
# The page's benchmark, once, so that a broken one fails here; no figure is judged.
bench/web/measure.sh "$page" || status=1
exit "$status"
