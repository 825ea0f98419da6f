#!/usr/bin/env bash
# Runs the numeric benchmark built twice, with the x87's long double and with the software extended
# type (MIRVANE_SOFT_EXTENDED), and prints each operation's time in both beside its C library
# counterpart, with the ratios. Options given are passed to the benchmark, after its own
# (--benchmark_min_time=0.001 for a quick run).
# Usage: bench/numeric/compare.sh [benchmark options...]
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
benchmark_options=("$@")

run() {  # build-dir [cmake options...]
  local build=$1
  shift
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BUILD_BENCH=ON \
    -DMIRVANE_BUILD_TESTS=OFF "$@" >/dev/null
  cmake --build "$build" --target numeric_bench >/dev/null
  "$build/bench/numeric/numeric_bench" --benchmark_format=csv --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true "${benchmark_options[@]}" 2>/dev/null |
    grep '_median"' | cut -d, -f1,4 | tr -d '"'
}

run build/bench -DMIRVANE_SOFT_EXTENDED=OFF >"$work/hardware.csv"
run build/bench-soft -DMIRVANE_SOFT_EXTENDED=ON >"$work/software.csv"

# name,nanoseconds (median of 5) -> one line per operation: hardware, software, the C library's.
printf "%-42s %10s %10s %10s %10s %10s\n" "operation (ns, median of 5)" "x87" "software" "libc" "sw/x87" "sw/libc"
awk -F, '
  FNR == NR { hardware[$1] = $2; next }
  { software[$1] = $2 }
  END {
    pairs["ParseWithParseNumber"] = "ParseWithStrtold"
    pairs["FormatTwoDecimals"] = "SnprintfTwoDecimals"
    pairs["FormatTwoDecimalsPrecompiled"] = "SnprintfTwoDecimals"
    pairs["PlainNumberToText"] = "SnprintfFifteenDigits"
    pairs["RootWithSquareRoot"] = "RootWithSqrtl"
    for (name in software) {
      base = name; sub(/_median$/, "", base); ours = base; sub(/\/.*/, "", ours)
      if (!(ours in pairs)) continue
      libc = base; sub(ours, pairs[ours], libc); libc = libc "_median"
      if (!(libc in software)) continue
      printf "%-42s %10.1f %10.1f %10.1f %10.2f %10.2f\n", base, hardware[name], software[name], software[libc],
             software[name] / hardware[name], software[name] / software[libc]
    }
  }' "$work/hardware.csv" "$work/software.csv" | sort
