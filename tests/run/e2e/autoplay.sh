#!/usr/bin/env bash
# The show playing itself offscreen, with standard input at its end from the
# start: it runs on until SIGTERM, and two runs with the same --time-of-day
# record the same show. Each run records while it runs (offscreen, without
# waiting for the clock) and is ended once its recording holds some 30 s of
# show, however fast the machine; the recordings must then agree as far as
# the shorter goes, byte for byte.
set -u
program=$1
. "$(dirname "$0")/offscreen.sh"

# play NAME TIME: a run recording to $work/NAME.gif, ended by SIGTERM.
play() {
  local name=$1 time=$2 pid size status
  "$program" --display=offscreen --autoplay --time-of-day="$time" --record="$work/$name.gif" \
    </dev/null >/dev/null 2>"$work/$name.err" &
  pid=$!
  for _ in $(seq 600); do
    size=$(cat "$work/$name".gif.partial-* 2>/dev/null | wc -c)
    [ "$size" -ge 3000000 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null || fail "$name: ended by itself"
  kill -TERM "$pid" 2>/dev/null
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 143 ] || fail "$name: exit status $status, not 143: $(cat "$work/$name.err")"
}

size_of() { wc -c <"$work/$1.gif"; }
# The first half of the shorter of two recordings is the same in both.
same_start() {
  local half
  half=$(( $(printf '%s\n' "$(size_of "$1")" "$(size_of "$2")" | sort -n | head -1) / 2 ))
  cmp -s -n "$half" "$work/$1.gif" "$work/$2.gif"
}

play first 12:00:00
play again 12:00:00
# The same second, so the same segments; another hundredth, other presses.
play other 12:00:00.20

same_start first again || fail "two runs at the same time of day recorded different shows"
same_start first other && fail "a run at another hundredth of a second pressed the same keys"

[ "$failures" -eq 0 ] && echo "autoplay: all passed"
exit "$failures"
