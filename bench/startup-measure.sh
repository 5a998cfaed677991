#!/usr/bin/env bash
# The program's start and idle costs beside bench/orbivane_start_floor, a
# minimal SDL2 program, under Xvfb (1440×1080, black root), in RUNS
# interleaved rounds of
#   - exec → first picture in the window (bench/orbivane_first_picture),
#   - exec → exit of --version, the mean of VERSIONS runs each round,
#   - on the help screen in the window: peak memory (VmHWM), shared
#     libraries mapped, and wake-ups a second over SECONDS,
#   - wake-ups a second paused in the window (Pause), on the help screen
#     and paused in tmux (Ctrl+S), and on the help screen offscreen with
#     standard input a pipe that stays open;
# then the median of each figure.
#
# usage: bench/startup-measure.sh BUILD-DIR [RUNS [SECONDS [VERSIONS]]]   (e.g. build/bench 7 5)
set -eu
. "$(dirname "$0")/lib/window-process.sh"

build=$(realpath "$1")
runs=${2:-5}
seconds=${3:-5}
versions=${4:-20}
binary=$build/orbivane
floor=$build/bench/orbivane_start_floor
timer=$build/bench/orbivane_first_picture

start_xvfb "$work" -screen 0 1440x1080x24 -br

socket="orbivane-startup-$$"
tm() { TERM=xterm tmux -L "$socket" -f /dev/null "$@"; }
sleeper=
trap 'tm kill-server 2>/dev/null || true; [ -z "$sleeper" ] || kill "$sleeper" 2>/dev/null || true; x_scratch_cleanup' EXIT

note() { echo "$1 $2" >>"$work/figures"; }
wakeups() {
  local w0
  w0=$(switches "$1")
  sleep "$seconds"
  awk -v n=$(($(switches "$1") - w0)) -v t="$seconds" 'BEGIN { printf "%.1f\n", n / t }'
}
peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
libraries() { awk '$6 ~ /\.so/ { print $6 }' "/proc/$1/maps" | sort -u | wc -l; }
# name pid: the figures of a program waiting on its first screen.
waiting() {
  note "$1-peak-kb" "$(peak_kb "$2")"
  note "$1-libraries" "$(libraries "$2")"
  note "$1-help-wakeups" "$(wakeups "$2")"
}

first_picture() {
  "$timer" "$work/took" "$@" </dev/null >/dev/null 2>&1
  cat "$work/took"
}
# The mean milliseconds of $versions runs of COMMAND.
exit_ms() {
  local t0 t1
  t0=$EPOCHREALTIME
  for _ in $(seq "$versions"); do "$@" >/dev/null; done
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" -v n="$versions" 'BEGIN { printf "%.2f\n", 1000 * (b - a) / n }'
}

round_window() {
  local pid
  open_window "$binary"
  pid=$(xdotool getwindowpid "$window")
  sleep 1
  waiting orbivane "$pid"
  xdotool key space
  sleep 1
  xdotool key Pause
  sleep 1
  note orbivane-paused-wakeups "$(wakeups "$pid")"
  xdotool key space Escape
  wait "$program" || true
  program=
}

round_floor() {
  local window
  "$floor" --wait &
  program=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^ORBIVANE-START-FLOOR$' | head -1)
  sleep 1
  waiting floor "$program"
  timeout 5 xdotool windowfocus --sync "$window"
  xdotool key space
  wait "$program" || true
  program=
}

round_terminal() {
  local pid
  rm -f "$work/pid"
  tm new-session -d -s measure -x 80 -y 25 \
    "$binary --display=terminal </dev/tty & echo \$! >$work/pid; wait; exec sleep 600"
  until [ -s "$work/pid" ]; do sleep 0.1; done
  pid=$(cat "$work/pid")
  sleep 1
  note terminal-help-wakeups "$(wakeups "$pid")"
  tm send-keys -t measure x
  sleep 1
  tm send-keys -t measure C-s
  sleep 1
  note terminal-paused-wakeups "$(wakeups "$pid")"
  tm kill-server
}

round_offscreen() {
  local pid
  mkfifo "$work/keys"
  sleep 1000 >"$work/keys" &
  sleeper=$!
  "$binary" --display=offscreen <"$work/keys" >/dev/null &
  pid=$!
  sleep 1
  note offscreen-help-wakeups "$(wakeups "$pid")"
  kill "$pid" "$sleeper"
  wait "$pid" "$sleeper" 2>/dev/null || true
  sleeper=
  rm "$work/keys"
}

for round in $(seq "$runs"); do
  note orbivane-first-picture-ms "$(first_picture "$binary" --display=window)"
  note floor-first-picture-ms "$(first_picture "$floor" --wait)"
  note orbivane-version-ms "$(exit_ms "$binary" --version)"
  note floor-version-ms "$(exit_ms "$floor" --version)"
  note floor-window-exit-ms "$(exit_ms "$floor")"
  round_window
  round_floor
  round_terminal
  round_offscreen
  echo "round $round of $runs done" >&2
done

echo "medians of $runs rounds (wake-ups over $seconds s; --version the mean of $versions runs a round):"
for figure in $(awk '{ print $1 }' "$work/figures" | sort -u); do
  printf '%-32s %8s   (%s)\n' "$figure" \
    "$(awk -v f="$figure" '$1 == f { print $2 }' "$work/figures" | median)" \
    "$(awk -v f="$figure" '$1 == f { printf "%s ", $2 }' "$work/figures")"
done
echo "the program against the floor, the median of the rounds' ratios:"
for figure in first-picture-ms version-ms peak-kb libraries; do
  printf '%-32s %8s\n' "$figure" "$(awk -v f="$figure" '
    $1 == "orbivane-" f { ours[++n] = $2 }
    $1 == "floor-" f { floor[++m] = $2 }
    END { for (i = 1; i <= n; i++) printf "%.3f\n", ours[i] / floor[i] }' "$work/figures" | median)"
done
