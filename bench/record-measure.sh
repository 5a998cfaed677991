#!/usr/bin/env bash
# What recording costs the whole process: a minute of show recorded on the
# offscreen display (real time and bytes per second of show), then the
# window under Xvfb during the show at the start speed, 10 s without a
# recording and 10 s recording with Ctrl+Alt+R, read from /proc/PID/stat.
#
# usage: bench/record-measure.sh BUILD-DIR     (e.g. build/bench)
set -eu
. "$(dirname "$0")/lib/window-process.sh"

build=$(realpath "$1")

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

start_xvfb "$work" -screen 0 1440x1080x24

share_over_10s() {
  local pid=$1 before after
  before=$(ticks "$pid")
  sleep 10
  after=$(ticks "$pid")
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f%% of a core\n", 100 * t / hz / 10 }'
}

open_window "$build/orbivane"
pid=$(xdotool getwindowpid "$window" 2>/dev/null || pgrep -n -x orbivane)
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
