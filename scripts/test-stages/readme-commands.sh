#!/usr/bin/env bash
# Types the build commands of README.md as a user would, in a fresh copy of the tree (no build/):
# the benchmark build and each benchmark for a token time (a broken benchmark fails the stage; no
# figure is judged), bench/numeric/compare.sh, and the install from source, into a temporary
# prefix instead of /usr/local. Each command must be a line of README.md as written there.
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/mirvane
prefix=$work/prefix

fail() {
  echo "readme-commands: $*" >&2
  exit 1
}

echo "-- a fresh copy of the tree"
mkdir -p "$tree"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # What a clone would hold, with the changes not yet committed: the files git knows, and the new
  # ones it does not ignore.
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$tree"
else
  tar --exclude=./build -cf - . | tar -xf - -C "$tree"
fi

# The commands build as a user's do; warnings are errors here as in every build of the tests.
export CXXFLAGS="${CXXFLAGS:+$CXXFLAGS }-Werror"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# typed line [appended...]: runs a line of README.md's code, as it is written there (a trailing
# comment and a leading sudo aside), with the words given appended, in the copy.
typed() {
  local line=$1
  shift
  grep -qxF "    $line" README.md || fail "README.md has no line: $line"
  line=${line%%  #*}
  line=${line#sudo }
  line="$line${*:+ $*}"
  echo "\$ $line"
  (cd "$tree" && timeout 1800 bash -euo pipefail -c "$line") || fail "failed: $line"
}

echo "-- the benchmarks"
typed 'cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BUILD_BENCH=ON' \
  '>/dev/null'
typed 'cmake --build build/bench && build/bench/bench/numeric/numeric_bench' \
  --benchmark_min_time=0.001
typed 'bench/numeric/compare.sh   # the x87 and the software extended format side by side' \
  --benchmark_min_time=0.001
typed 'bench/terminal/measure.sh'

echo "-- the install from source"
typed 'cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BUILD_TESTS=OFF' \
  '>/dev/null'
typed 'cmake --build build/release'
typed "printf 'M\n3\n3\n\n2\n\n\n\n\n' | build/release/app/mirvane | grep delay"
typed 'sudo cmake --install build/release --strip' --prefix "$prefix"

expected=$(printf '%s\n' bin/mirvane share/doc/mirvane/README share/doc/mirvane/changelog.gz \
  share/doc/mirvane/copyright share/man/man1/mirvane.1.gz)
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
[[ $installed == "$expected" ]] ||
  fail "the install put other files in the prefix:"$'\n'"$installed"
listed=$(sed "s|^$prefix/||" "$tree/build/release/install_manifest.txt" | sort)
[[ $listed == "$expected" ]] ||
  fail "build/release/install_manifest.txt lists other files:"$'\n'"$listed"
status=0
report=$(printf 'M\n3\n3\n\n2\n\n\n\n\n' | "$prefix/bin/mirvane" | grep delay) || status=$?
((status == 0)) || fail "the installed mirvane ended with status $status"
[[ $report == *"Centre front delay     2.91 ms"* ]] ||
  fail "the installed mirvane's report is not as expected:"$'\n'"$report"
MANPATH=$prefix/share/man man -w mirvane | grep -qxF "$prefix/share/man/man1/mirvane.1.gz" ||
  fail "man does not find the installed page"
echo "installed into a temporary prefix: $(wc -l <<<"$installed") files, the program runs"
