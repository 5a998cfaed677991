#!/usr/bin/env bash
# The show playing itself offscreen, with standard input at its end from the
# start. Two runs with the same --time-of-day record a minute of the same
# show (offscreen, a recording does not wait for the clock, and
# --record-seconds ends the run) and end on the same screen; a run at
# another hundredth of a second plays other keys. Left alone, it runs on
# until SIGTERM: it is ended once its recording holds some 30 s of show,
# however fast the machine.
set -u
program=$1
. "$(dirname "$0")/offscreen.sh"

# minute NAME TIME: a minute of the show recorded to $work/NAME.gif, its
# last screen in $work/NAME.png.
minute() {
  local status=0
  "$program" --display=offscreen --autoplay --time-of-day="$2" --record="$work/$1.gif" \
    --record-seconds=60 --screenshot="$work/$1.png" </dev/null >/dev/null 2>"$work/$1.err" ||
    status=$?
  [ "$status" -eq 0 ] || fail "$1: exit status $status: $(cat "$work/$1.err")"
}

minute first 12:00:00
minute again 12:00:00
# The same second, so the same segments; another hundredth, other presses.
minute other 12:00:00.20
cmp -s "$work/first.gif" "$work/again.gif" ||
  fail "two runs at the same time of day recorded different shows"
[ "$(compare -metric AE "$work/first.png" "$work/again.png" null: 2>&1)" = 0 ] ||
  fail "two runs at the same time of day ended on different screens"
cmp -s "$work/first.gif" "$work/other.gif" &&
  fail "a run at another hundredth of a second pressed the same keys"

# Without an end asked for, it never ends by itself.
"$program" --display=offscreen --autoplay --record="$work/long.gif" </dev/null >/dev/null \
  2>"$work/long.err" &
pid=$!
for _ in $(seq 600); do
  [ "$(cat "$work"/long.gif.partial-* 2>/dev/null | wc -c)" -ge 3000000 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null || fail "a show that plays itself ended by itself"
kill -TERM "$pid" 2>/dev/null
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || fail "SIGTERM: exit status $status, not 143: $(cat "$work/long.err")"

[ "$failures" -eq 0 ] && echo "autoplay: all passed"
exit "$failures"
