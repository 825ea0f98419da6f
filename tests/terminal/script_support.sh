# What the tests that run the program without tmux share, sourced with the program's path as $1:
# a work folder removed on the way out, and failures named as they come and counted at the end.

program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

finish() {  # name of the test
  ((failures == 0)) || exit 1
  echo "PASS [$1]"
}
