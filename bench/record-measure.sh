#!/usr/bin/env bash
# What recording costs the whole process: a minute of show recorded on the
# offscreen display (real time and bytes per second of show), then the
# window under Xvfb during the show at the start speed, 10 s without a
# recording and 10 s recording with Ctrl+Alt+R, read from /proc/PID/stat.
#
# usage: bench/record-measure.sh BUILD-DIR     (e.g. build/release)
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

# A minute of show at the start speed: frames of 3.833 ms, one key poll each.
frames=$((60000000 / 3833))
{ printf x; head -c "$frames" /dev/zero | tr '\0' q; } >"$work/keys"
for format in gif mp4; do
  start=$(date +%s.%N)
  "$build/orbivane" --display=offscreen --record="$work/minute.$format" <"$work/keys" >/dev/null
  end=$(date +%s.%N)
  bytes=$(stat -c %s "$work/minute.$format")
  awk -v s="$start" -v e="$end" -v b="$bytes" -v f="$format" \
    'BEGIN { printf "a minute of show to %s: %.2f s, %.0f KB per second of show\n", f, e - s, b / 60 / 1000 }'
done

Xvfb -displayfd 3 -screen 0 1440x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "cannot start Xvfb" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset WAYLAND_DISPLAY

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
share_over_10s() {
  local pid=$1 before after
  before=$(ticks "$pid")
  sleep 10
  after=$(ticks "$pid")
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f%% of a core\n", 100 * t / hz / 10 }'
}

(cd "$work" && exec script -qfec "$build/orbivane --display=window" /dev/null >/dev/null 2>&1) &
program=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^ORBIVANE$' | head -1)
pid=$(xdotool getwindowpid "$window" 2>/dev/null || pgrep -n -x orbivane)
timeout 5 xdotool windowfocus --sync "$window"
xdotool key space
sleep 2
echo "window show, not recording: $(share_over_10s "$pid")"
xdotool key ctrl+alt+r
sleep 1
echo "window show, recording:     $(share_over_10s "$pid")"
xdotool key ctrl+alt+r
sleep 1
xdotool key Escape
wait "$program"
program=
echo "the window's recording: $(stat -c %s "$work/orbivane-1.gif") bytes"
