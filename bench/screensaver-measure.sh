#!/usr/bin/env bash
# The show drawn into the root window, as a screensaver draws, against the
# same show in the program's own window in full screen, on a 1920×1080 Xvfb
# with openbox: RUNS interleaved rounds of SECONDS each, the program's and
# the X server's processor shares read from /proc, then the medians. Both
# draw through the same framebuffer presenter; the same keys (--keys=x) and
# time of day give both the same segments.
#
# usage: bench/screensaver-measure.sh BUILD-DIR [SECONDS [RUNS]]   (e.g. build/bench 15 5)
set -eu
. "$(dirname "$0")/lib/window-process.sh"

build=$(realpath "$1")
seconds=${2:-10}
runs=${3:-1}
manager=

start_xvfb "$work" -screen 0 1920x1080x24
export SDL_VIDEODRIVER=x11
unset XSCREENSAVER_WINDOW
openbox >"$work/openbox.log" 2>&1 &
manager=$!
sleep 0.5

hz=$(getconf CLK_TCK)
# "process% server%" over $seconds.
measure() {
  local p0 s0 p1 s1
  p0=$(ticks "$program"); s0=$(ticks "$server")
  sleep "$seconds"
  p1=$(ticks "$program"); s1=$(ticks "$server")
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v hz="$hz" -v t="$seconds" \
    'BEGIN { printf "%.2f %.2f\n", 100 * p / hz / t, 100 * s / hz / t }'
}

# name option...: one round of the show started with the options.
round() {
  local name=$1
  shift
  "$build/orbivane" --keys=x --time-of-day=12:00:00 "$@" </dev/null >/dev/null 2>&1 &
  program=$!
  sleep 2
  echo "$name $(measure)" >>"$work/figures"
  kill "$program"
  wait "$program" || true
  program=
}

for run in $(seq "$runs"); do
  round root --root
  round full-screen-window --display=window --full-screen --keys-from-display
  echo "round $run of $runs done" >&2
done
kill "$manager"
manager=

echo "median over $runs rounds of ${seconds} s: process % of a core, X server %"
for name in root full-screen-window; do
  printf '%-20s process %5.2f%%  X server %5.2f%%   (process: %s)\n' "$name" \
    "$(awk -v n="$name" '$1 == n { print $2 }' "$work/figures" | median)" \
    "$(awk -v n="$name" '$1 == n { print $3 }' "$work/figures" | median)" \
    "$(awk -v n="$name" '$1 == n { printf "%s ", $2 }' "$work/figures")"
done
