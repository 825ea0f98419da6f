#!/usr/bin/env bash
# The whole unit suite on x86-64 once more, with the extended format computed in software
# (MIRVANE_SOFT_EXTENDED), as on a CPU without the x87.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/ctest.sh

build=build/soft-extended
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVANE_SOFT_EXTENDED=ON \
  -DMIRVANE_WARNINGS_AS_ERRORS=ON >/dev/null
timeout 1800 cmake --build "$build" -j "$(nproc)"
run_ctest "$build" soft-extended
