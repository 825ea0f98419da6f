#!/usr/bin/env bash
# Cross-builds the program and the unit tests for 64-bit ARM, a CPU without the x87, where the
# extended format is computed in software; runs the tests under qemu-aarch64; then has the ARM
# program and the x86-64 one print their reports for the same answers and compares them byte for
# byte: long, huge, tiny, negative and infinite distances.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/ctest.sh

# The cross compiler and qemu-user come from scripts/deps.sh test.
sysroot=/usr/aarch64-linux-gnu
arm=build/aarch64
host=build/release
jobs=$(nproc)

cmake -S . -B "$arm" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64-linux.cmake \
  -DCMAKE_BUILD_TYPE=Release -DMIRVANE_WARNINGS_AS_ERRORS=ON >/dev/null
timeout 1800 cmake --build "$arm" -j "$jobs"
# The terminal scenarios (tests/terminal/*.sh) drive the x86-64 program in tmux and stay there.
# Death tests fork, and a forked child never runs under Debian 12's qemu-aarch64 (7.2): they too
# stay on x86-64.
run_ctest "$arm" aarch64 -E '^terminal_|DeathTest'

cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BUILD_TESTS=OFF \
  -DMIRVANE_WARNINGS_AS_ERRORS=ON >/dev/null
timeout 600 cmake --build "$host" --target mirvane -j "$jobs"

# Each script: the unit, then the eight answers of the form (left, right, front height, centre,
# centre height, left surround, right surround, surround height), then the key that ends the run.
scripts=(
  'M\n3\n3\n\n2\n\n\n\n\n'
  'F\n1128.6\n0\n\n\n\n\n\n\n'
  'm\n12345.678\n9876.54321\n2.5\n11111.111\n1.75\n8765.4321\n7654.321\n3.3\n\n'
  'M\n1e300\n3\n\n2\n\n\n\n\n'
  'M\n1e308\n1.7976931348623157e308\n1e308\n1e307\n\n1e306\n-1e308\n1e200\n\n'
  'F\n1e400\n3\n\n2\n\n\n\n\n'
  'M\n1e400\n-1e400\n\n\n\n\n\n\n\n'
  'M\n1e4000\n1e-4000\n1e5000\n-1e5000\n\n1e4932\n1e4931\n9e4931\n\n'
  'M\n1e-300\n1e-320\n4.9e-324\n1e-400\n\n2.2250738585072014e-308\n1e-310\n\n\n'
  'F\n-3\n-2.5\n-1\n-1e300\n-0\n-1e-300\n-7.25\n-0.001\n\n'
  'M\n&HFFFF&\n&H7FFFFFFFFFFFFFFF?\n&B101\n&O17\n-1e5000\n&HFFFFFFFFFFFFFFFF\n12345678901234567899\n.5\n\n'
  'F\n0.1\n0.2\n0.3\n1.005\n2.675\n0.125\n0.375\n10.125\n\n'
  'M\n1e154\n1e154\n1e154\n1.4e154\n1e154\n1.3407807929942596e154\n1e-154\n1e155\n\n'
  'F\n123456789\n123456789.123\n0.000001\n98765.4321e3\n3.14159\n2.71828\n1.41421\n1.73205\n\n'
  'M\n1.7e308\n-1.7e308\n1.7e308\n1.7e308\n1.7e308\n1e-5000\n0\n1.7e308\n\n'
  'F\n1e19\n1e18\n1e17\n99999999999999999\n1e16\n1e15\n1e20\n1e21\n\n'
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
differ=0
for i in "${!scripts[@]}"; do
  printf '%b' "${scripts[$i]}" >"$work/$i.in"
  # Plain-stream mode: no terminal, so the answers come from standard input and the final screen
  # is printed as text.
  TERM=dumb timeout 60 "$host/app/mirvane" <"$work/$i.in" >"$work/$i.x86-64" 2>&1 || true
  TERM=dumb timeout 120 qemu-aarch64 -L "$sysroot" "$arm/app/mirvane" <"$work/$i.in" >"$work/$i.aarch64" 2>&1 || true
  if ! grep -q ' ms' "$work/$i.x86-64"; then
    echo "script $i: no report from the x86-64 program"
    cat "$work/$i.x86-64"
    differ=$((differ + 1))
  elif ! cmp -s "$work/$i.x86-64" "$work/$i.aarch64"; then
    echo "script $i: the aarch64 report differs from the x86-64 one"
    diff "$work/$i.x86-64" "$work/$i.aarch64" | head -n 40 || true
    differ=$((differ + 1))
  fi
done
echo "aarch64 reports: $((${#scripts[@]} - differ)) of ${#scripts[@]} the same as x86-64's, byte for byte"
((differ == 0))
