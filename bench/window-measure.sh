#!/usr/bin/env bash
# The window's costs under Xvfb: the present benchmark at 960×720, then the
# whole process's processor share on the title screen and during the show
# at the start speed, each over 10 s, read from /proc/PID/stat.
#
# usage: bench/window-measure.sh BUILD-DIR     (e.g. build/release)
set -eu

build=$(realpath "$1")
work=$(mktemp -d)
server=
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Two thirds of 1080 rows: the window opens at 960×720.
Xvfb -displayfd 3 -screen 0 1440x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "cannot start Xvfb" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset WAYLAND_DISPLAY

"$build/bench/orbivane_window_bench"

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
share_over_10s() {
  local pid=$1 before after
  before=$(ticks "$pid")
  sleep 10
  after=$(ticks "$pid")
  # Clock ticks are hundredths of a second: ticks in 10 s are tenths of a percent.
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f%% of a core\n", 100 * t / hz / 10 }'
}

(cd "$work" && exec script -qfec "$build/orbivane --display=window" /dev/null >/dev/null 2>&1) &
program=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^ORBIVANE$' | head -1)
pid=$(xdotool getwindowpid "$window" 2>/dev/null || pgrep -n -x orbivane)
timeout 5 xdotool windowfocus --sync "$window"
sleep 1
echo "title screen: $(share_over_10s "$pid")"
xdotool key space
sleep 2
echo "show at the start speed: $(share_over_10s "$pid")"
xdotool key Escape
wait "$program"
program=
