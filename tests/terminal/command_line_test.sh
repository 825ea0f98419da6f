#!/usr/bin/env bash
# The command line on POSIX: --help and --version answer on standard output and end, before any
# dialogue; any other option and any argument are refused with status 2; the help agrees with the
# manual page.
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

# The first word that decides wins; "--" ends the options.
while read -r name status first arguments; do
  # shellcheck disable=SC2086  # the arguments are words
  run "$name" "$answers" $arguments
  case $first in
    usage) expect "$name" "$status" 'Usage: mirvane' ;;
    version) expect "$name" "$status" "mirvane $version"
      [[ $(wc -l <"$work/$name.out") == 1 ]] || fail "$name: more than one line" ;;
  esac
  ! grep -q 'Distances in feet' "$work/$name.out" || fail "$name: the dialogue ran"
done <<'CASES'
help_long      0 usage   --help
help_short     0 usage   -h
help_cluster   0 usage   -hV
help_then_word 0 usage   --help foo
version_long   0 version --version
version_short  0 version -V
version_first  0 version --version --help
CASES

# Refusals: the message and the hint on standard error, nothing on standard output, status 2.
while IFS='|' read -r name message arguments; do
  name=${name%%[[:space:]]*} message=${message%"${message##*[! ]}"}
  # shellcheck disable=SC2086
  run "$name" "$answers" $arguments
  [[ $(cat "$work/$name.status") == 2 ]] || fail "$name: exit status $(cat "$work/$name.status")"
  [[ ! -s $work/$name.out ]] || fail "$name: standard output [$(head -c 200 "$work/$name.out")]"
  expected="mirvane: $message"$'\n'"Try 'mirvane --help' for more information."
  [[ $(cat "$work/$name.err") == "$expected" ]] ||
    fail "$name: standard error [$(cat "$work/$name.err")], expected [$expected]"
done <<'CASES'
long_option    |unrecognized option '--bogus'   |--bogus
near_help      |unrecognized option '--helpful'  |--helpful --help
help_with_value|unrecognized option '--help=all' |--help=all
short_option   |unrecognized option '-x'         |-x
cluster_unknown|unrecognized option '-x'         |-xh
argument       |unexpected argument 'foo'        |foo --help
lone_dash      |unexpected argument '-'          |-
after_dashes   |unexpected argument '--help'     |-- --help
second_dashes  |unexpected argument '--'         |-- --
CASES

run dashes_alone "$answers" --
cmp -s "$work/dashes_alone.out" "$here/report.txt" || fail "--: the report differs"
run no_arguments "$answers"
cmp -s "$work/no_arguments.out" "$here/report.txt" || fail "no arguments: the report differs"

# A help that cannot be written is a failure.
setsid "$program" --help >/dev/full 2>"$work/full.err"
[[ $? == 1 ]] || fail "--help to a full disk: not status 1"
[[ $(cat "$work/full.err") == 'mirvane: cannot write to standard output: No space left on device' ]] ||
  fail "--help to a full disk: standard error [$(cat "$work/full.err")]"

# The help and the manual page name the same options, environment, exit statuses and example,
# and the example's output is the program's.
section() { sed -n "/^\.SH $1\$/,/^\.SH /p" "$page"; }
roff_text() { sed -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' -e 's/\\-/-/g'; }
help_paragraph() { sed -n "/^$1/,/^\$/p" "$work/help_long.out"; }

agree() {  # what from-the-help from-the-page
  [[ -n $3 ]] || fail "$1: none found in the manual page"
  [[ $2 == "$3" ]] || fail "$1: [$2] in the help, [$3] in the manual page"
}
agree options "$(sed -En 's/^(Usage:| +) mirvane( --[a-z]+)?$/\2/p' "$work/help_long.out")" \
  "$(section SYNOPSIS | sed -En 's/^\.B mirvane( \\-\\-[a-z]+)?$/\1/p' | roff_text)"
agree "option letters" "$(sed -En 's/^  (-[a-zA-Z], --[a-z]+) .*/\1/p' "$work/help_long.out")" \
  "$(section OPTIONS | sed -En 's/^\.BR (\\-[a-zA-Z]) ", " (\\-\\-[a-z]+)$/\1, \2/p' | roff_text)"
agree environment \
  "$(help_paragraph Environment: | grep -oE '[A-Z][A-Z_]+' | sort)" \
  "$(section ENVIRONMENT | grep -A1 '^\.TP$' | sed -En 's/^\.BR? //p' | grep -oE '[A-Z][A-Z_]+' |
     sort)"
agree "exit statuses" "$(help_paragraph 'Exit status:' | sed -En 's/^  ([0-9]+) .*/\1/p')" \
  "$(section 'EXIT STATUS' | grep -A1 '^\.TP$' | sed -En 's/^\.B ([0-9]+)$/\1/p')"
agree example "$(sed -En 's/^ +(printf .*)$/\1/p' "$work/help_long.out")" \
  "$(section MODES | sed -En 's/^\$ (printf .*)$/\1/p' | roff_text)"
agree "the example's output" "$(grep delay "$work/no_arguments.out")" \
  "$(section MODES | sed -n '/^\$ printf /,/^\.EE$/p' | sed '1d;$d')"
wide=$(awk 'length > 80' "$work/help_long.out")
[[ -z $wide ]] || fail "help lines wider than 80 columns: $wide"

finish "command line"
