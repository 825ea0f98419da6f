#!/usr/bin/env bash
# Builds and runs every test: the unit and terminal tests, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each stage of scripts/test-stages/. Every build here treats
# warnings as errors. The last line counts the tests of every run: `ctest: N passed, M failed`.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/ctest.sh

scripts/deps.sh test
jobs=$(nproc)
failed=()
MIRVANE_TEST_COUNTS=$(mktemp)
export MIRVANE_TEST_COUNTS
trap 'rm -f "$MIRVANE_TEST_COUNTS"' EXIT

echo "== tests"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMIRVANE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/test -j "$jobs"
run_ctest build/test tests || failed+=(tests)

# Built with clang, so that both compilers see the code with warnings as errors on every run.
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer (clang)"
cmake -S . -B build/sanitize-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIRVANE_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DMIRVANE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/sanitize-clang -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_ctest build/sanitize-clang sanitized-tests || failed+=(sanitized-tests)

for stage in scripts/test-stages/*.sh; do
  [[ -e "$stage" ]] || continue
  echo "== $(basename "$stage" .sh)"
  bash "$stage" || failed+=("$(basename "$stage" .sh)")
done

if ((${#failed[@]})); then
  echo "failed stages: ${failed[*]}"
else
  echo "all stages passed"
fi
# One line per run, then the sum, which CI reads.
awk -F '\t' '
  { printf "ctest %s: %d passed, %d failed\n", $1, $2, $3; passed += $2; failed += $3 }
  END { printf "ctest: %d passed, %d failed\n", passed, failed }' "$MIRVANE_TEST_COUNTS"
((${#failed[@]} == 0))
