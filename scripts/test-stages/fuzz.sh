#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time; a crash or a broken
# invariant fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${FUZZ_SECONDS:-30}
build=build/fuzz
# Each fuzzer by the folder of fuzz/ it is in.
fuzzers=(numeric/parse_number_fuzzer numeric/format_number_fuzzer numeric/extended_fuzzer
         terminal/key_decoder_fuzzer terminal/plain_stream_fuzzer)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DMIRVANE_BUILD_FUZZ=ON -DMIRVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "${fuzzers[@]##*/}" -j "$(nproc)"

for path in "${fuzzers[@]}"; do
  fuzzer=${path##*/}
  corpus="$build/corpus/$fuzzer"
  mkdir -p "$corpus"
  echo "-- $fuzzer (${seconds}s)"
  log="$build/$fuzzer.log"
  if ! "$build/fuzz/$path" "$corpus" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$build/$fuzzer-" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$fuzzer failed; the input that broke it is in $build/$fuzzer-*"
    exit 1
  fi
  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "$log" || tail -n 3 "$log"
done
