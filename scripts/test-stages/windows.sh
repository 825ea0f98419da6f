#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64 and runs its whole dialogue under Wine, after the
# host's own GoogleTest tests, whose counts are recorded beside ctest's.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/ctest.sh

# The cross compiler, Wine, Xvfb and xdotool come from scripts/deps.sh test.
cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BUILD_TESTS=OFF -DMIRVANE_BUILD_WINDOWS_TESTS=ON \
  -DMIRVANE_WARNINGS_AS_ERRORS=ON >/dev/null
# The terminal code and the console emulation are built too: they serve every system.
cmake --build build/windows --target mirvane windows_host_test mirvane_terminal mirvane_emulated \
  -j "$(nproc)"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
timeout 540 tests/windows/under_wine.sh build/windows/app/mirvane.exe \
  build/windows/tests/windows/windows_host_test.exe | tee "$log" || status=$?

# GoogleTest's own summary: "[  PASSED  ] 40 tests." and, when some fail, "[  FAILED  ] 2 tests,".
count() { sed -nE "s/^\[ +$1 +\] ([0-9]+) tests?[.,].*/\1/p" "$log" | tail -n 1; }
passed=$(count PASSED)
label="windows host tests (GoogleTest under Wine, outside ctest)"
if [[ -n $passed ]]; then
  failed=$(count FAILED)
  record_test_counts "$label" "$passed" "${failed:-0}"
else
  record_test_counts "$label (no summary)" 0 0
fi
exit "$status"
