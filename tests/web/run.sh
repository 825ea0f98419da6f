#!/usr/bin/env bash
# The browser tests: installs what they need (Chromium, the pinned test packages, the native
# build's tools), builds the page and the native program they are held to, and runs every
# tests/web/*.test.mjs under node's test runner, whose summary ends the output.
# Usage: tests/web/run.sh [test file ...]
# MIRVANE_PAGE=path uses that page instead of building one.
set -euo pipefail
cd "$(dirname "$0")/../.."

# Installs, with apt-get, the Debian packages named that the machine lacks.
install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
  done
  ((${#missing[@]} == 0)) && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
}

scripts/deps.sh run >&2
install_missing libgtest-dev libgmock-dev util-linux
if [[ ! -x /usr/bin/chromium && ! -x /usr/bin/chromium-headless-shell ]]; then
  install_missing chromium-headless-shell
fi
command -v npm >/dev/null || install_missing npm

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >&2)

if [[ -z ${MIRVANE_PAGE:-} ]]; then
  MIRVANE_PAGE=$(scripts/web.sh | tail -n 1)
fi
export MIRVANE_PAGE

# The native program and the in-memory host's screens, which the page is held to.
# MIRVANE_NATIVE_BUILD=dir takes them from a native build with tests made already (the test
# command's own); otherwise they are built here.
if [[ -z ${MIRVANE_NATIVE_BUILD:-} ]]; then
  MIRVANE_NATIVE_BUILD=$PWD/build/web-native
  cmake -S . -B "$MIRVANE_NATIVE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
export MIRVANE_NATIVE_BUILD
echo "Building the native reference in $MIRVANE_NATIVE_BUILD" >&2
cmake --build "$MIRVANE_NATIVE_BUILD" -j 2 --target mirvane web_screen_after_keys >&2

if (($# == 0)); then
  set -- tests/web/*.test.mjs
fi
# Each file starts its own browsers; two at a time suit a machine shared with other work.
exec node --test --test-reporter=tap --test-concurrency="${MIRVANE_WEB_JOBS:-2}" --test-timeout=900000 "$@"
