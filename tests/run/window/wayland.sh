#!/usr/bin/env bash
# The window on Wayland: weston runs on its X11 backend inside Xvfb, and
# orbivane is started with WAYLAND_DISPLAY only (DISPLAY unset), so SDL's
# Wayland driver draws it. What weston shows is read back from its X
# window, and keys typed into that window with xdotool reach the program
# through weston's seat. A weston without a seat (its headless backend)
# checks the refusal, and the fall back to X.
#
# usage: wayland.sh ORBIVANE   (KEEP=1 keeps the screenshots and logs)
set -u
. "$(dirname "$0")/../lib/xvfb.sh"
. "$(dirname "$0")/../lib/checks.sh"
. "$(dirname "$0")/../lib/program.sh"

orbivane=$(realpath "$1")
x_scratch
start_xvfb "$work" -screen 0 1280x1024x24
# For a sanitizer build of the program: what SDL's Wayland driver loads
# (Mesa's EGL, libdecor's plugin and its fonts) keeps memory to the end,
# much of it in modules unloaded by then, whose frames have no names to
# suppress. The memory errors are still caught; leaks of the program's own
# are looked for by the window's tests on X.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# No panel, no screen lock, no on-screen keyboard: only the program's window.
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n[input-method]\npath=\n' \
  >"$work/weston.ini"
socket=orbivane-test-$$

# start_weston BACKEND: weston on $socket, its id in $manager; its output
# window on the X server, when it has one, in $output. weston draws with
# pixman: its GL renderer on the software rasteriser, on a busy machine, now
# and then stops updating its X window for good.
start_weston() {
  weston --config="$work/weston.ini" --backend="$1" --use-pixman --socket="$socket" --width=1024 \
    --height=768 >>"$work/weston.log" 2>&1 &
  manager=$!
  for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.1
  done
  output=
  if [ "$1" = x11-backend.so ]; then
    output=$(timeout 10 xdotool search --sync --onlyvisible --class '^Weston Compositor$' | head -1)
  fi
}
stop_weston() {
  kill "$manager" 2>/dev/null
  wait "$manager" 2>/dev/null
  manager=
}

# start_program OPTIONS...: the program on $socket alone, its keys from the
# window and its texts to it (as the desktop entry starts it).
start_program() {
  (cd "$work" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" "$orbivane" --display=window \
    --keys-from-display --text-to-display "$@" </dev/null >"$work/program.out" 2>"$work/program.err") &
  program=$!
}

shot() { import -window "$output" "$work/$1.png"; }
# blue_until NAME TEST LIMIT: shoots weston's output as NAME until the share
# of the help screen's blue passes the test ("-ge 30"), for up to 30 s (a busy
# machine draws the first frames of a compositor slowly).
blue_until() {
  for _ in $(seq 300); do
    shot "$1"
    [ "$(share "$1" '#0000AA')" "$2" "$3" ] && return 0
    sleep 0.1
  done
  return 1
}
# The program's window covers about half of weston's 1024x768.
help_shown() { blue_until "$1" -ge 30; }
help_gone() { blue_until "$1" -lt 5; }
type_keys() { xdotool key --delay 100 "$@"; }
said() { grep -q "$1" "$work/program.err" || { cat "$work/program.err" >&2; false; }; }
whole_screenshot_of() { [ "$(top_colour "$1")" = "$2" ] && [ "$(share "$1" "$2")" -eq 100 ]; }

start_weston x11-backend.so
check "weston runs on the X server" test -n "$output"
# Keys typed with xdotool go to weston's window, which passes them on.
timeout 5 xdotool windowfocus --sync "$output"

# --- Keys through the compositor; Esc -----------------------------------------
# Nearest scaling keeps the texts' exact yellow in the window.
start_program --screenshot="$work/escape.png" --scale=nearest
check "the help screen is drawn on the compositor" help_shown help
check "its texts are yellow" test "$(share help '#FFFF55')" -ge 1
check "no X window of the program's own" \
  test -z "$(xdotool search --name '^ORBIVANE$' 2>/dev/null)"
type_keys x
check "a key typed through the compositor starts the show" help_gone show
# After two presses of B the background is green; Esc clears the screen
# to it and ends.
type_keys b b
sleep 0.3
type_keys Escape
check "Esc ends the program with status 0" exits_with 0
check "the screenshot after Esc is the background colour" \
  whole_screenshot_of escape '#00AA00'

# --- SIGTERM ------------------------------------------------------------------
start_program --screenshot="$work/terminated.png"
help_shown before-term
kill -TERM "$program"
check "SIGTERM ends the program with status 143" exits_with 143
check "the screenshot after SIGTERM is the help screen" \
  test "$(top_colour terminated)" = '#0000AA'

# --- The compositor goes away mid-show -----------------------------------------
start_program --screenshot="$work/lost.png"
help_shown before-loss
type_keys x
help_gone show-before-loss
stop_weston
check "the compositor's end ends the program as a hang-up, with status 129" exits_with 129
check "it says why" said 'the connection to the window system is lost'
check "the last screen is still written" test -s "$work/lost.png"

# --- A Wayland display without a keyboard --------------------------------------
start_weston headless-backend.so
start_program
check "a Wayland display without a seat is refused with status 2" exits_with 2
check "and the reason" said 'no keyboard on this Wayland display'
# With an X display named as well, a user's choice of Wayland falls back to it.
(cd "$work" && exec env WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland "$orbivane" \
  --display=window --keys-from-display </dev/null >"$work/program.out" 2>"$work/program.err") &
program=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^ORBIVANE$' | head -1)
check "without a keyboard on Wayland the window opens on X" test -n "$window"
check "and says so" said 'no keyboard on this Wayland display: the window opens on X instead'
if [ -n "$window" ]; then
  timeout 5 xdotool windowfocus --sync "$window"
  type_keys Escape Escape
fi
check "that window ends with Esc as well" exits_with 0
stop_weston

checks_summary
