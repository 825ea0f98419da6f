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
grep delay "$work/ignored.out" >"$work/delays"
python3 - "$work/help.out" "$page" "$work/delays" <<'PYTHON' || fail "the help and the manual page disagree"
import re, sys
help_text = open(sys.argv[1]).read()
page = open(sys.argv[2]).read()

def section(name):
    return re.search(r"^\.SH " + name + r"\n(.*?)(?=^\.SH )", page, re.S | re.M).group(1)

def roff_text(text):
    return text.replace(r"\(aq", "'").replace(r"\e", "\\").replace(r"\-", "-")

agree = True
def compare(what, from_help, from_page, may_be_empty=False):
    global agree
    if not from_page and not may_be_empty:
        print(f"{what}: none found in the manual page")
        agree = False
    if from_help != from_page:
        print(f"{what}: {from_help} here, {from_page} in the manual page")
        agree = False

compare("options",
        re.findall(r"^(?:Usage:| +) mirvane((?: --\w+)?)$", help_text, re.M),
        [roff_text(m) for m in
         re.findall(r"^\.B mirvane((?: \\-\\-\w+)?)$", section("SYNOPSIS"), re.M)])
environment = re.search(r"^Environment: (.*?)\.$", help_text, re.M | re.S).group(1)
compare("environment",
        sorted(re.findall(r"[A-Z_]+", environment)),
        sorted(re.findall(r"\b[A-Z][A-Z_]+\b",
                          " ".join(re.findall(r"^\.TP\n\.BR? (.*)$", section("ENVIRONMENT"), re.M)))))
statuses = re.search(r"^Exit status:\n(.*?)\n\n", help_text, re.M | re.S).group(1)
compare("exit statuses",
        re.findall(r"^  (\d+) ", statuses, re.M),
        re.findall(r"^\.TP\n\.B (\d+)$", section("EXIT STATUS"), re.M))
compare("example",
        re.findall(r"^ +(printf .*)$", help_text, re.M),
        [roff_text(line) for line in re.findall(r"^\$ (printf .*)$", section("MODES"), re.M)])
example = re.search(r"^\$ printf .*?\n(.*?)^\.EE$", section("MODES"), re.M | re.S).group(1)
compare("the example's output", open(sys.argv[3]).read().splitlines(), example.splitlines())
long_lines = [line for line in help_text.splitlines() if len(line) > 80]
compare("lines wider than 80 columns", long_lines, [], may_be_empty=True)
sys.exit(0 if agree else 1)
PYTHON

finish "command line"
