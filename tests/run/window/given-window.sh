#!/usr/bin/env bash
# orbivane drawing into a window another program made, as a screensaver
# does: named by --window-id, by a screensaver host's XSCREENSAVER_WINDOW,
# or the root window. A small X client (make-window) makes the window; the
# window is read back with ImageMagick, resized and destroyed with xdotool
# and by ending its client. Standard input is the null device, as a
# screensaver host gives it: the show plays itself.
#
# usage: given-window.sh ORBIVANE MAKE-WINDOW [unshared]   (KEEP=1 keeps the screenshots)
# unshared: the server offers no shared memory, so the pixels travel over
# the connection.
set -u
. "$(dirname "$0")/../lib/xvfb.sh"
. "$(dirname "$0")/../lib/checks.sh"
. "$(dirname "$0")/../lib/program.sh"

orbivane=$(realpath "$1")
make_window=$(realpath "$2")
x_scratch
maker=
trap 'if [ -n "$maker" ]; then kill "$maker" 2>/dev/null; fi; x_scratch_cleanup' EXIT

if [ "${3:-}" = unshared ]; then
  start_xvfb "$work" -screen 0 1280x1024x24 -extension MIT-SHM
else
  start_xvfb "$work" -screen 0 1280x1024x24
fi
export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset XSCREENSAVER_WINDOW

# new_window WIDTH HEIGHT: a window of another client's, its id in $window.
new_window() {
  "$make_window" "$1" "$2" >"$work/window-id" &
  maker=$!
  soon 50 test -s "$work/window-id" && window=$(cat "$work/window-id")
}
end_window() {
  kill "$maker"
  wait "$maker" 2>/dev/null
  maker=
}

# start_program [ARGUMENT...]: orbivane started as a screensaver host starts
# it; with $host_window set, that host names the window in the environment.
host_window=
start_program() {
  if [ -n "$host_window" ]; then
    XSCREENSAVER_WINDOW=$host_window "$orbivane" "$@" </dev/null >"$work/program.log" 2>&1 &
  else
    "$orbivane" "$@" </dev/null >"$work/program.log" 2>&1 &
  fi
  program=$!
}
# How each run names the window it is to draw into.
by_window_id() { start_program --window-id="$1"; }
by_host() {
  host_window=$1
  start_program
  host_window=
}
by_host_root() {
  host_window=$1
  start_program --root
  host_window=
}

running() { kill -0 "$program" 2>/dev/null; }

shot() { import -window "$1" "$work/$2.png"; }
# Percent of the pixels of a screenshot, or of a part of it
# (WIDTHxHEIGHT+X+Y), that are not black.
lit() {
  convert "$work/$1.png" ${2:+-crop "$2" +repage} -format %c histogram:info:- |
    awk '{ n = $1 + 0; total += n; if (!index($0, "#000000")) hit += n }
         END { printf "%.1f", total ? 100 * hit / total : 0 }'
}
some() { awk -v share="$1" 'BEGIN { exit !(share >= 0.5) }'; }
none() { awk -v share="$1" 'BEGIN { exit !(share == 0) }'; }
differ() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" != "0" ]; }
size_is() { [ "$(identify -format %wx%h "$work/$1.png")" = "$2" ]; }
shows_the_trail() { shot "$1" "$2" && some "$(lit "$2")"; }
# The trail's colours show in the window within a second.
trail_within_a_second() { soon 10 shows_the_trail "$1" "$2"; }
# The 1280x1024 screen shows a 1280x960 box, with 32 rows above and below.
bars_black_above_and_below() {
  none "$(lit "$1" 1280x30+0+0)" && none "$(lit "$1" 1280x30+0+994)" && some "$(lit "$1" 1280x960+0+32)"
}
bars_black() { none "$(lit "$1" 290x300+0+0)" && none "$(lit "$1" 290x300+710+0)"; }
geometry() { xdotool getwindowgeometry "$1" | awk '/Geometry/ { print $2 }'; }
name_is() { [ "$(xdotool getwindowname "$1")" = "$2" ]; }

# A run into the window of another client, started by the function named
# with the window's id: the show, the window's own size followed, no keys
# taken, and the end when the window goes.
drawn_into_window() {
  local how=$1 launch=$2
  new_window 640 480 || { check "$how: a window is made" false; return; }
  "$launch" "$window"
  check "$how: the trail shows within a second" trail_within_a_second "$window" "$how-a"
  sleep 0.5
  shot "$window" "$how-b"
  check "$how: the picture changes" differ "$how-a" "$how-b"
  xdotool key --window "$window" Escape 2>/dev/null
  sleep 0.3
  check "$how: keys sent to the window are not taken" running

  # A wide window: the picture keeps its 4:3 box in the middle, with black
  # bars at the sides.
  xdotool windowsize "$window" 1000 300
  sleep 0.5
  shot "$window" "$how-wide"
  check "$how: the picture follows the window's size" size_is "$how-wide" 1000x300
  check "$how: the picture is drawn in the middle" some "$(lit "$how-wide" 400x300+300+0)"
  check "$how: black bars at the sides" bars_black "$how-wide"
  check "$how: the window keeps the size and place it was given" \
    test "$(geometry "$window")" = 1000x300
  check "$how: the window keeps its title" name_is "$window" make-window

  end_window
  check "$how: the window destroyed ends the program as a hang-up" exits_with 129
  check "$how: with nothing said of an X error" test ! -s "$work/program.log"
}

# A run ended by SIGTERM, as a screensaver host ends its screensaver.
terminated() {
  local how=$1 launch=$2
  new_window 640 480 || { check "$how: a window is made" false; return; }
  "$launch" "$window"
  check "$how: the trail shows" trail_within_a_second "$window" "$how-term"
  kill -TERM "$program"
  check "$how: SIGTERM ends it with status 143" exits_with 143
  end_window
}

drawn_into_window "--window-id" by_window_id
terminated "--window-id" by_window_id
drawn_into_window "XSCREENSAVER_WINDOW" by_host
terminated "XSCREENSAVER_WINDOW" by_host
drawn_into_window "--root under a screensaver host" by_host_root
terminated "--root under a screensaver host" by_host_root

# --- Keys given: the show keeps to them, and still reads no standard input ---
new_window 640 480
start_program --window-id="$window" --keys=x++
check "--keys: the show runs past the keys given" trail_within_a_second "$window" keys-a
sleep 1
check "--keys: and on, with standard input at its end" running
kill -TERM "$program"
check "--keys: SIGTERM ends it with status 143" exits_with 143
end_window

# --- The root window itself ---------------------------------------------
start_program --root
check "--root: the trail shows on the screen within a second" trail_within_a_second root root-a
sleep 0.5
shot root root-b
check "--root: the picture changes" differ root-a root-b
check "--root: the 4:3 box in the middle of the 5:4 screen"   bars_black_above_and_below root-b
kill -TERM "$program"
check "--root: SIGTERM ends it with status 143" exits_with 143

# --- Windows that cannot be drawn into --------------------------------------
start_program --window-id=0x1fffffff
check "a window that does not exist is a bad option (status 2)" exits_with 2
check "  and said so" grep -q "cannot draw into window 0x1FFFFFFF: there is no such window"   "$work/program.log"
host_window=junk
start_program
host_window=
check "a screensaver host's window that is no id is a bad option (status 2)" exits_with 2

checks_summary
