# shellcheck shell=bash
# Sourced by scripts/test.sh and its stages: runs ctest and records how many tests passed and
# failed, under a label, in the file that MIRVANE_TEST_COUNTS names (scripts/test.sh sets it and
# sums the file at the end). Outside scripts/test.sh nothing is recorded.

# record_test_counts label passed failed: one line of the counts file, fields split by tabs.
record_test_counts() {
  if [[ -n ${MIRVANE_TEST_COUNTS:-} ]]; then
    printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$MIRVANE_TEST_COUNTS"
  fi
}

# run_ctest build-dir label [ctest arguments...]: ctest's status; a run that prints no summary
# fails, and is recorded with no counts.
run_ctest() {
  local build=$1 label=$2
  shift 2
  local log status=0
  log=$(mktemp)
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 --output-log "$log" \
    "$@" || status=$?
  # "100% tests passed, 0 tests failed out of 211"
  local summary
  summary=$(grep -E 'tests failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  if [[ $summary =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    record_test_counts "$label" $((BASH_REMATCH[2] - BASH_REMATCH[1])) "${BASH_REMATCH[1]}"
  else
    echo "ctest printed no summary for $build" >&2
    record_test_counts "$label (no summary)" 0 0
    ((status != 0)) || status=1
  fi
  return "$status"
}
