#!/usr/bin/env bash
# Builds Mirvane when it has changed and runs it. What it says about the build, and the build's own
# progress, go to standard error, and nothing before the program reads standard input: so
# scripts/run.sh < answers.txt > delays.txt works as the program itself does.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
# The packages are checked and the build configured once, behind a stamp; after that ninja alone
# builds, and configures again by itself when a CMakeLists.txt changes.
stamp=$build/.run-set-up
set_up() {
  scripts/deps.sh run
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BUILD_TESTS=OFF
  touch "$stamp"
}

if [[ ! -e $stamp || scripts/deps.sh -nt $stamp ]]; then
  echo "mirvane: building $build/app/mirvane (the first build takes a minute or two)" >&2
  set_up </dev/null >&2
  ninja -C "$build" mirvane </dev/null >&2
elif ! ninja -C "$build" -n mirvane </dev/null 2>&1 | grep -q '^ninja: no work to do'; then
  echo "mirvane: building $build/app/mirvane" >&2
  ninja -C "$build" mirvane </dev/null >&2
fi
exec "$build/app/mirvane" "$@"
