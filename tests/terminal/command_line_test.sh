#!/usr/bin/env bash
# The command line on POSIX: --help and --version answer on standard output and end, before any
# dialogue; every other argument is ignored; the help agrees with the manual page.
# command_line_test.sh <path to mirvane> <version from project()> <manual page source>
set -uo pipefail
source "$(dirname "$0")/script_support.sh"
version=$2
page=$3

# The input from a file: --help and --version end without reading it.
run() {  # name input arguments...
  local name=$1 input=$2
  shift 2
  printf '%b' "$input" >"$work/$name.in"
  timeout 20 setsid "$program" "$@" <"$work/$name.in" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}

expect() {  # name status first-line-of-output
  local name=$1
  [[ $(cat "$work/$name.status") == "$2" ]] || fail "$name: exit status $(cat "$work/$name.status")"
  [[ $(head -n 1 "$work/$name.out") == "$3" ]] ||
    fail "$name: output begins [$(head -n 1 "$work/$name.out")], expected [$3]"
  [[ ! -s $work/$name.err ]] || fail "$name: standard error [$(cat "$work/$name.err")]"
}

answers='M\n3\n3\n\n2\n\n\n\n\n'

run help "$answers" --help
expect help 0 'Usage: mirvane'
! grep -q 'Distances in feet' "$work/help.out" || fail "help: the dialogue ran"
run version "$answers" --version
expect version 0 "mirvane $version"
[[ $(wc -l <"$work/version.out") == 1 ]] || fail "version: more than one line"
# The first of them answers; after "--" they are arguments like any other, ignored.
run version_first "$answers" x --version --help
expect version_first 0 "mirvane $version"
run after_dashes "$answers" -- --help
expect after_dashes 0 ''
cmp -s "$work/after_dashes.out" "$here/report.txt" || fail "after --: the report differs"
run ignored "$answers" x -y --helpful
cmp -s "$work/ignored.out" "$here/report.txt" || fail "other arguments: the report differs"
# A help that cannot be written is a failure.
setsid "$program" --help >/dev/full 2>"$work/full.err"
[[ $? == 1 ]] || fail "--help to a full disk: not status 1"
[[ $(cat "$work/full.err") == 'mirvane: cannot write to standard output: No space left on device' ]] ||
  fail "--help to a full disk: standard error [$(cat "$work/full.err")]"

# The help and the manual page name the same options, environment, exit statuses and example,
# and the example's output is the program's.
section() { sed -n "/^\.SH $1\$/,/^\.SH /p" "$page"; }
roff_text() { sed -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' -e 's/\\-/-/g'; }
help_paragraph() { sed -n "/^$1/,/^\$/p" "$work/help.out"; }

agree() {  # what from-the-help from-the-page
  [[ -n $3 ]] || fail "$1: none found in the manual page"
  [[ $2 == "$3" ]] || fail "$1: [$2] in the help, [$3] in the manual page"
}
agree options "$(sed -En 's/^(Usage:| +) mirvane( --[a-z]+)?$/\2/p' "$work/help.out")" \
  "$(section SYNOPSIS | sed -En 's/^\.B mirvane( \\-\\-[a-z]+)?$/\1/p' | roff_text)"
agree environment \
  "$(help_paragraph Environment: | grep -oE '[A-Z][A-Z_]+' | sort)" \
  "$(section ENVIRONMENT | grep -A1 '^\.TP$' | sed -En 's/^\.BR? //p' | grep -oE '[A-Z][A-Z_]+' |
     sort)"
agree "exit statuses" "$(help_paragraph 'Exit status:' | sed -En 's/^  ([0-9]+) .*/\1/p')" \
  "$(section 'EXIT STATUS' | grep -A1 '^\.TP$' | sed -En 's/^\.B ([0-9]+)$/\1/p')"
agree example "$(sed -En 's/^ +(printf .*)$/\1/p' "$work/help.out")" \
  "$(section MODES | sed -En 's/^\$ (printf .*)$/\1/p' | roff_text)"
agree "the example's output" "$(grep delay "$work/ignored.out")" \
  "$(section MODES | sed -n '/^\$ printf /,/^\.EE$/p' | sed '1d;$d')"
wide=$(awk 'length > 80' "$work/help.out")
[[ -z $wide ]] || fail "help lines wider than 80 columns: $wide"

finish "command line"
