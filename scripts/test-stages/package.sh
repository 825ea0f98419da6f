#!/usr/bin/env bash
# Builds the Debian package and meets it as a user would: lintian, the manual page, an install
# with apt-get, the program run from PATH, and a removal that leaves nothing of it behind. Then the
# Windows archive, and the arm64 package where the aarch64 cross-build is set up.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."

# lintian, mandoc, groff, man-db, dpkg-dev, file, unzip and the MinGW compiler come from
# scripts/deps.sh test.
sudo=()
((EUID == 0)) || sudo=(sudo)
work=$(mktemp -d)
package_installed=false
clean_up() {
  if $package_installed; then
    DEBIAN_FRONTEND=noninteractive timeout 300 "${sudo[@]}" apt-get purge -y -qq mirvane \
      >/dev/null 2>&1 || echo "package: could not remove mirvane; remove it by hand" >&2
  fi
  rm -rf "$work"
}
trap clean_up EXIT

fail() {
  echo "package: $*" >&2
  exit 1
}

# Runs a command with its output kept aside, shown only when it fails.
quietly() {
  local log
  log=$(mktemp -p "$work")
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    fail "failed: $*"
  fi
}

apt_get() { quietly env DEBIAN_FRONTEND=noninteractive timeout 300 "${sudo[@]}" apt-get "$@"; }

# Builds the package as README.md tells a user to, with scripts/make-deb.sh, warnings as errors,
# and prints its path after checking its name: mirvane_<version>_<architecture>.deb.
make_deb() {  # [--arch architecture]
  local log deb
  log=$(mktemp -p "$work")
  deb=$(CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) timeout 900 scripts/make-deb.sh "$@" \
          -DMIRVANE_WARNINGS_AS_ERRORS=ON 2>"$log") ||
    { cat "$log" >&2; fail "scripts/make-deb.sh $* failed"; }
  [[ -e $deb ]] || fail "scripts/make-deb.sh $* names $deb, which is not there"
  local name version architecture
  name=$(basename "$deb")
  version=$(dpkg-deb -f "$deb" Version)
  architecture=$(dpkg-deb -f "$deb" Architecture)
  [[ $name == "mirvane_${version}_${architecture}.deb" ]] ||
    fail "$name is not named mirvane_${version}_${architecture}.deb"
  echo "$deb"
}

# The files of a package, without its directories, as paths below /.
deb_files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort; }

expected_files=$(printf '%s\n' /usr/bin/mirvane /usr/share/doc/mirvane/README \
  /usr/share/doc/mirvane/changelog.gz /usr/share/doc/mirvane/copyright \
  /usr/share/man/man1/mirvane.1.gz | sort)

check_deb() {  # deb
  local name files
  name=$(basename "$1")
  echo "-- $name"
  dpkg-deb -f "$1" Package Version Architecture Depends Section Maintainer
  files=$(deb_files "$1")
  [[ $files == "$expected_files" ]] || fail "$name holds other files than expected:"$'\n'"$files"
  [[ $(dpkg-deb -f "$1" Depends) == *libc6* ]] || fail "$name does not depend on libc6"
  echo "-- lintian $name"
  local report
  report=$(timeout 300 lintian --fail-on error --display-info --pedantic "$1") || {
    echo "$report"
    fail "lintian finds errors in $name"
  }
  [[ -z $report ]] || echo "$report"
  # Debian's hardening comes from the flags scripts/make-deb.sh takes from dpkg-buildflags.
  [[ $report != *hardening-* ]] || fail "$name lacks some of Debian's hardening"
}

is_installed() { [[ $(dpkg-query -W -f='${db:Status-Status}' mirvane 2>/dev/null) == installed ]]; }

deb=$(make_deb)
build=$(dirname "$deb")

echo "-- manual page"
page=$build/packaging/mirvane.1
# What a checker says about the page, and its status when that is not 0; nothing when all is well.
lint() {
  local status=0
  "$@" || status=$?
  ((status == 0)) || echo "$1: status $status"
}
diagnostics=$(lint groff -man -ww -z "$page" 2>&1
              lint mandoc -T lint -W all "$page" 2>&1
              lint env MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $diagnostics ]] || fail "the manual page has faults:"$'\n'"$diagnostics"

check_deb "$deb"
version=$(dpkg-deb -f "$deb" Version)
[[ $(dpkg-deb -f "$deb" Architecture) == "$(dpkg --print-architecture)" ]] ||
  fail "the package is not for this machine's architecture"

echo "-- cmake --install"
DESTDIR=$work/root quietly timeout 60 cmake --install "$build" --prefix /usr
installed=$(cd "$work/root" && find . ! -type d | sed 's/^\.//' | sort)
[[ $installed == "$expected_files" ]] ||
  fail "cmake --install puts other files than the package holds:"$'\n'"$installed"

echo "-- apt-get install ./$deb"
! is_installed || fail "mirvane is installed already; remove it, so that this check installs its own"
# Slimmed container images tell dpkg to leave manual pages and documents out.
excluded=$(grep -hs '^path-exclude' /etc/dpkg/dpkg.cfg.d/* /etc/dpkg/dpkg.cfg || true)
[[ $excluded != *"/usr/share/man"* && $excluded != *"/usr/share/doc"* ]] ||
  fail "dpkg leaves out files the package installs (/etc/dpkg/dpkg.cfg.d):"$'\n'"$excluded"
package_installed=true  # from here on, the exit removes it whatever happens
apt_get install -y -qq "./$deb"

dpkg -L mirvane | grep -v '^/\.$' >"$work/listed"
while read -r path; do
  [[ -e $path ]] || fail "dpkg -L lists $path, which is not there"
done <"$work/listed"

[[ $(command -v mirvane) == /usr/bin/mirvane ]] ||
  fail "mirvane on PATH is $(command -v mirvane || echo nothing), not /usr/bin/mirvane"
# Metres; left and right front at 3, the centre at 2, the surrounds and every height left empty.
status=0
printf 'M\n3\n3\n\n2\n\n\n\n\n' | env -u TERM timeout 10 mirvane >"$work/report" || status=$?
((status == 0)) || fail "mirvane ended with status $status"
expected_delays='   Left front delay       0.00 ms
   Right front delay      0.00 ms
   Centre front delay     2.91 ms
   Left surround delay    8.72 ms
   Right surround delay   8.72 ms'
[[ $(grep ' delay ' "$work/report") == "$expected_delays" ]] ||
  fail "mirvane's report is not as expected:"$'\n'"$(cat "$work/report")"

[[ $(man -w mirvane) == /usr/share/man/man1/mirvane.1.gz ]] ||
  fail "man -w mirvane finds $(man -w mirvane 2>&1)"
MANWIDTH=80 man mirvane >"$work/page" 2>/dev/null
grep -q "^Mirvane $version " "$work/page" ||
  fail "man mirvane does not show version $version in its footer"

echo "-- apt-get purge mirvane"
apt_get purge -y -qq mirvane
package_installed=false
! is_installed || fail "mirvane is still installed"
# Its files must be gone; a directory may stay only when another package has it too.
while read -r path; do
  if [[ -d $path ]]; then
    dpkg -S "$path" >/dev/null 2>&1 || fail "$path is left behind and no other package has it"
  elif [[ -e $path || -L $path ]]; then
    fail "$path is left behind"
  fi
done <"$work/listed"
echo "installed, run, found by man and removed: $(wc -l <"$work/listed") paths checked"

echo "-- Windows archive"
windows=build/windows
quietly timeout 120 cmake -S . -B "$windows" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DMIRVANE_BUILD_TESTS=OFF -DMIRVANE_WARNINGS_AS_ERRORS=ON
quietly timeout 600 cmake --build "$windows" --target mirvane mirvane_documents -j 2
rm -f "$windows"/mirvane-*.zip
(cd "$windows" && quietly timeout 300 cpack -G ZIP)
zip=$windows/mirvane-$version-win64.zip
[[ -e $zip ]] || fail "cpack made no $zip"
unzip -l "$zip"
[[ $(unzip -Z1 "$zip" | sort | tr '\n' ' ') == "LICENSE.txt README.txt mirvane.exe " ]] ||
  fail "$zip holds other files than mirvane.exe, README.txt and LICENSE.txt"
# The user's README, with the same text as the Debian package's, and nothing about building.
unzip -p "$zip" README.txt >"$work/README.txt"
for word in cmake apt-get scripts/ ninja; do
  if grep -qiF -- "$word" "$work/README.txt"; then fail "README.txt speaks of building: $word"; fi
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/mirvane/README >"$work/deb-readme"
for pair in README.txt:$work/deb-readme LICENSE.txt:LICENSE; do
  text=${pair%%:*} source=${pair##*:}
  unzip -p "$zip" "$text" >"$work/text"
  lines=$(tr -cd '\n' <"$work/text" | wc -c)
  crlf_lines=$(grep -c $'\r$' "$work/text" || true)
  ((lines > 0 && crlf_lines == lines)) || fail "$text: $crlf_lines of $lines lines end in CR LF"
  tr -d '\r' <"$work/text" | cmp -s - "$source" || fail "$text is not $source"
done
unzip -p "$zip" mirvane.exe >"$work/mirvane.exe"
[[ $(file -b "$work/mirvane.exe") == "PE32+ executable (console) x86-64"* ]] ||
  fail "mirvane.exe is not a Windows console program: $(file -b "$work/mirvane.exe")"

echo "-- arm64 package"
if [[ ! -e cmake/toolchain-aarch64-linux.cmake ]]; then
  echo "no cmake/toolchain-aarch64-linux.cmake: the arm64 package is not built here"
else
  arm64_deb=$(make_deb --arch arm64)
  [[ $(dpkg-deb -f "$arm64_deb" Architecture) == arm64 ]] || fail "$arm64_deb is not for arm64"
  # The dependencies are Debian's arm64 packages, not the cross-compiling environment's
  # (libc6-arm64-cross) nor names qualified with an architecture (libc6:arm64).
  foreign='-cross|[a-z0-9]:[a-z]'
  if [[ $(dpkg-deb -f "$arm64_deb" Depends) =~ $foreign ]]; then
    fail "$arm64_deb depends on the cross-compiling environment's packages"
  fi
  check_deb "$arm64_deb"
fi
