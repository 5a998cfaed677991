#!/usr/bin/env bash
# The window's costs under Xvfb (1440×1080, where the window opens at
# 960×720): the present benchmark, then RUNS interleaved rounds of
#   - the program's title screen: its processor share and wake-ups a second,
#   - the show at the start speed: the program's and the X server's shares,
#   - the dirty-rectangle floor (bench/orbivane_window_floor) likewise,
# each over SECONDS, read from /proc; then the median of each figure.
# COMPARE=path/to/another/orbivane measures that binary in the same rounds.
#
# usage: bench/window-measure.sh BUILD-DIR [SECONDS [RUNS]]   (e.g. build/bench 20 6)
set -eu
. "$(dirname "$0")/lib/median.sh"
. "$(dirname "$0")/lib/window-process.sh"

build=$(realpath "$1")
seconds=${2:-10}
runs=${3:-1}

start_xvfb "$work" -screen 0 1440x1080x24

[ -z "${SKIP_BENCH:-}" ] && "$build/bench/orbivane_window_bench"

hz=$(getconf CLK_TCK)
# "process% server% wakeups/s" over $seconds.
measure() {
  local pid=$1 p0 s0 w0 p1 s1 w1
  p0=$(ticks "$pid"); s0=$(ticks "$server"); w0=$(switches "$pid")
  sleep "$seconds"
  p1=$(ticks "$pid"); s1=$(ticks "$server"); w1=$(switches "$pid")
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v w=$((w1 - w0)) -v hz="$hz" -v t="$seconds" \
    'BEGIN { printf "%.2f %.2f %.0f\n", 100 * p / hz / t, 100 * s / hz / t, w / t }'
}

# name binary: one round of the program's title screen and show.
round_program() {
  local name=$1 binary=$2 window pid title show
  open_window "$binary"
  pid=$(xdotool getwindowpid "$window")
  sleep 1
  title=$(measure "$pid")
  xdotool key space
  sleep 2
  show=$(measure "$pid")
  xdotool key Escape
  wait "$program" || true
  program=
  echo "$name title $title" >>"$work/figures"
  echo "$name show $show" >>"$work/figures"
}

round_floor() {
  "$build/bench/orbivane_window_floor" $((seconds + 4)) &
  program=$!
  timeout 10 xdotool search --sync --onlyvisible --name '^ORBIVANE-FLOOR$' >/dev/null
  sleep 2
  echo "floor show $(measure "$program")" >>"$work/figures"
  wait "$program" || true
  program=
}

for round in $(seq "$runs"); do
  round_program orbivane "$build/orbivane"
  [ -n "${COMPARE:-}" ] && round_program compared "$(realpath "$COMPARE")"
  round_floor
  echo "round $round of $runs done" >&2
done

echo "median over $runs rounds of ${seconds} s: process % of a core, X server %, wake-ups a second"
sort "$work/figures" | awk "$median_awk"'
  { key = $1 " " $2; p[key] = p[key] " " $3; s[key] = s[key] " " $4; w[key] = w[key] " " $5
    all[key] = all[key] " " $3 }
  END { for (key in p) printf "%-16s process %5.2f%%  X server %5.2f%%  wake-ups %4.0f/s   (process:%s)\n",
                              key, median(p[key]), median(s[key]), median(w[key]), all[key] }'
