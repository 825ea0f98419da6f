#!/usr/bin/env bash
# Builds Mirvane's Debian package with Debian's own compiler and linker flags for its architecture
# (dpkg-buildflags, all hardening on), and prints its path on standard output:
# build/package/mirvane_<version>_<architecture>.deb. The build's progress goes to standard error.
#
# Usage: scripts/make-deb.sh [--arch arm64] [cmake options...]
#   --arch arm64   the package for 64-bit ARM, cross-built into build/package-arm64
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "make-deb: $*" >&2
  exit 1
}

machine=$(dpkg --print-architecture 2>/dev/null || echo unknown)
architecture=$machine
if [[ ${1:-} == --arch ]]; then
  (($# >= 2)) || fail "--arch needs an architecture"
  architecture=$2
  shift 2
fi

build=build/package
cross=()
if [[ $architecture == "$machine" ]]; then
  scripts/deps.sh package >&2
else
  case $architecture in
    arm64) cross=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64-linux.cmake) ;;
    *) fail "no cross build is set up for $architecture; arm64 is" ;;
  esac
  scripts/deps.sh "package-$architecture" >&2
  build=build/package-$architecture
fi

flags() {  # CXXFLAGS, CPPFLAGS or LDFLAGS
  DEB_HOST_ARCH=$architecture DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BUILD_TESTS=OFF \
  "-DCMAKE_CXX_FLAGS=$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" "${cross[@]}" "$@" >&2
cmake --build "$build" >&2
rm -f "$build"/mirvane_*.deb
(cd "$build" && cpack -G DEB) >&2
debs=("$build"/mirvane_*.deb)
[[ ${#debs[@]} == 1 && -e ${debs[0]} ]] || fail "cpack made no package in $build"
echo "${debs[0]}"
