#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages a task needs and the machine lacks.
# Usage: scripts/deps.sh run|package|package-arm64|test|web
set -euo pipefail

packages=(cmake ninja-build g++)
# The package's dependencies are worked out from Debian's own libraries of its architecture: for
# arm64 they are installed beside the machine's.
arm64_package=(g++-aarch64-linux-gnu libc6:arm64 libgcc-s1:arm64 libstdc++6:arm64)
case ${1:-run} in
  run) ;;
  package) packages+=(dpkg-dev file) ;;
  package-arm64) packages+=(dpkg-dev file "${arm64_package[@]}") ;;
  test)
    packages+=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev tmux
               g++-mingw-w64-x86-64-posix wine64 xvfb xdotool valgrind
               qemu-user dpkg-dev file lintian man-db groff-base mandoc unzip
               "${arm64_package[@]}")
    ;;
  *)
    echo "usage: $0 run|package|package-arm64|test|web" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

echo "Installing: ${missing[*]}"
sudo=()
((EUID == 0)) || sudo=(sudo)
# A package of another architecture (name:architecture) needs that architecture known to dpkg.
known_architectures=" $(dpkg --print-architecture) $(dpkg --print-foreign-architectures | tr '\n' ' ')"
for package in "${missing[@]}"; do
  if [[ $package == *:* && $known_architectures != *" ${package#*:} "* ]]; then
    "${sudo[@]}" dpkg --add-architecture "${package#*:}"
    known_architectures+="${package#*:} "
  fi
done
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
