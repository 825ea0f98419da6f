#!/usr/bin/env bash
# The program with its answers on standard input (a pipe or a file): no terminal is touched, the
# final screen is printed as text on standard output, and what goes wrong is said on standard
# error with a failure status.
# plain_stream_test.sh <path to mirvane>
set -uo pipefail
source "$(dirname "$0")/script_support.sh"

# Runs the program detached from any terminal (setsid: no /dev/tty) with the given input bytes,
# standard output and standard error to files.
run() {  # name input [VAR=value ...]
  local name=$1 input=$2
  shift 2
  printf '%b' "$input" >"$work/$name.in"
  timeout 20 setsid env LANG=C.UTF-8 LC_ALL= TERM=xterm-256color "$@" "$program" \
    <"$work/$name.in" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}

status_of() { cat "$work/$1.status"; }
errors_of() { cat "$work/$1.err"; }

report=$(cat "$here/report.txt")
answers='M\n3\n3\n\n2\n\n\n\n\n'

expect_report() {  # name
  local name=$1
  [[ $(status_of "$name") == 0 ]] || fail "$name: exit status $(status_of "$name")"
  [[ $(cat "$work/$name.out") == "$report" ]] ||
    fail "$name: report differs:"$'\n'"$(diff <(echo "$report") "$work/$name.out")"
  [[ ! -s $work/$name.err ]] || fail "$name: unexpected standard error: $(errors_of "$name")"
  # Trailing blanks and trailing empty rows are dropped; the last row ends with a line end.
  ! grep -q ' $' "$work/$name.out" || fail "$name: trailing blanks"
  [[ $(tail -c 1 "$work/$name.out" | od -An -c | tr -d ' ') == '\n' ]] || fail "$name: no final line end"
}

# ---- The answers --------------------------------------------------------------------------------

# The final key: one more line, or the end of input itself.
run lf "${answers}\\n"
expect_report lf
run end_is_the_key "$answers"
expect_report end_is_the_key
run crlf 'M\r\n3\r\n3\r\n\r\n2\r\n\r\n\r\n\r\n\r\n'
expect_report crlf
run cr 'M\r3\r3\r\r2\r\r\r\r\r'
expect_report cr
run no_term "$answers" TERM=
expect_report no_term
run dumb "$answers" TERM=dumb
expect_report dumb

# A last answer without a line end is an answer all the same.
run last_line_open 'M\n3\n3\n\n2\n\n\n\n0'
expect_report last_line_open

# Input that ends while an answer is awaited: a message and a failure status, promptly.
for early in '' 'M\n' 'M\n3\n3' 'x\n'; do
  run early "$early"
  status=$(status_of early)
  [[ $status == 1 ]] || fail "input [$early] ended early: exit status $status"
  grep -q 'standard input ended while an answer was awaited' "$work/early.err" ||
    fail "input [$early] ended early: no message, standard error [$(errors_of early)]"
done

# Bytes outside ASCII: UTF-8 in, the code page's glyph out.
run glyphs 'M\n\xc3\xa9\xe2\x96\x91\n3\n\n2\n\n\n\n\n'
grep -q '   Horizontal distance to left speaker?              é░' "$work/glyphs.out" ||
  fail "glyphs: $(sed -n 10p "$work/glyphs.out")"

# ---- A refused answer ---------------------------------------------------------------------------

# The box is a line on standard error naming the answer and its line; the dialogue goes on.
run refused "x\n${answers}"
[[ $(cat "$work/refused.out") == "$report" ]] || fail "refused: report differs"
[[ $(errors_of refused) == 'mirvane: You must respond either F or M (line 1: "x")' ]] ||
  fail "refused: standard error is [$(errors_of refused)]"

# The answer as the line editor took it, through the glyphs: no control byte reaches a terminal.
run refused_glyphs "\\n f\\x01\\xe2\\x96\\x91e\\x1b[31met\\n${answers}"
expected_errors='mirvane: You must respond either F or M (line 1: "")
mirvane: You must respond either F or M (line 2: " f░eet")'
[[ $(errors_of refused_glyphs) == "$expected_errors" ]] ||
  fail "refused_glyphs: standard error is [$(errors_of refused_glyphs)]"
run refused_ascii "f\\x01\\xe2\\x96\\x91eet\\n${answers}" LANG=C
[[ $(errors_of refused_ascii) == 'mirvane: You must respond either F or M (line 1: "f???eet")' ]] ||
  fail "refused_ascii: standard error is [$(errors_of refused_ascii)]"
if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/refused_glyphs.err" "$work/refused_ascii.err"; then
  fail "a control byte reached standard error"
fi

# ---- Speed --------------------------------------------------------------------------------------

# A 1 MB answer goes through at the speed of the pipe; the deadline only catches a crawl (it took
# 18 minutes when each key waited a millisecond). Refused, it is named cut short.
head -c 1048576 /dev/zero | tr '\0' x >"$work/long"
printf '\n%b' "$answers" >>"$work/long"
started=${EPOCHREALTIME/./}
timeout 60 setsid env LANG=C.UTF-8 "$program" <"$work/long" >"$work/long.out" 2>"$work/long.err"
echo $? >"$work/long.status"
echo "a 1 MB answer line: $(((${EPOCHREALTIME/./} - started) / 1000)) ms"
[[ $(status_of long) == 0 ]] || fail "1 MB answer: exit status $(status_of long)"
[[ $(cat "$work/long.out") == "$report" ]] || fail "1 MB answer: report differs"
[[ $(errors_of long) == "mirvane: You must respond either F or M (line 1: \"$(printf 'x%.0s' {1..40})...\")" ]] ||
  fail "1 MB answer: standard error is [$(errors_of long | cut -c1-120)]"

# ---- Failed writes ------------------------------------------------------------------------------

# Nothing is reported as success that was not written: a full disk, a closed standard output.
expect_write_failure() {  # name what
  [[ $(status_of "$1") == 1 ]] || fail "$1: exit status $(status_of "$1")"
  [[ $(errors_of "$1") == "mirvane: cannot write the results to standard output: $2" ]] ||
    fail "$1: standard error is [$(errors_of "$1")]"
}
printf '%b' "$answers" >"$work/answers"
setsid "$program" <"$work/answers" >/dev/full 2>"$work/full.err"
echo $? >"$work/full.status"
expect_write_failure full 'No space left on device'
setsid "$program" <"$work/answers" >&- 2>"$work/closed.err"
echo $? >"$work/closed.status"
expect_write_failure closed 'Bad file descriptor'
# A message that cannot be written fails the run too.
printf 'x\n%b' "$answers" >"$work/refused_answers"
setsid "$program" <"$work/refused_answers" >/dev/null 2>/dev/full
[[ $? == 1 ]] || fail "a refused answer's message to a full disk: not status 1"

# A reader that has gone: the quiet end by SIGPIPE, or, with SIGPIPE ignored, a message. The
# pipe's only reader has ended before the program starts.
exec {gone}> >(:)
wait $!
setsid "$program" <"$work/answers" >&"$gone" 2>"$work/gone.err"
echo $? >"$work/gone.status"
(trap '' PIPE && exec setsid "$program" <"$work/answers" >&"$gone" 2>"$work/gone_ignored.err")
echo $? >"$work/gone_ignored.status"
exec {gone}>&-
[[ $(status_of gone) == $((128 + $(kill -l PIPE))) && ! -s $work/gone.err ]] ||
  fail "closed pipe: status $(status_of gone), standard error [$(errors_of gone)]"
expect_write_failure gone_ignored 'Broken pipe'

finish "plain stream"
