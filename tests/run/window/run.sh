#!/usr/bin/env bash
# The window surface driven as a person would: orbivane runs in a window on
# its own Xvfb server, keys are typed with xdotool, and what the window shows
# is read back with ImageMagick. A server that cannot be started fails the
# test: nothing here is skipped.
#
# usage: run.sh ORBIVANE CLOSE-WINDOW [unshared]   (KEEP=1 keeps the screenshots and logs)
# unshared: the server offers no shared memory, as one on another machine,
# so the window's pixels travel over the connection.
set -u
. "$(dirname "$0")/../lib/xvfb.sh"
. "$(dirname "$0")/../lib/checks.sh"
. "$(dirname "$0")/../lib/program.sh"

orbivane=$(realpath "$1")
close_window=$(realpath "$2")
x_scratch

if [ "${3:-}" = unshared ]; then
  start_xvfb "$work" -screen 0 1280x1024x24 -extension MIT-SHM
else
  start_xvfb "$work" -screen 0 1280x1024x24
fi
export SDL_VIDEODRIVER=x11
# For a sanitizer build of the program.
export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The program needs a terminal on standard input for the window's keys to
# be read, and on standard output for its texts to be shown.
# start_program [OPTIONS AND REDIRECTION]: applied to the program, which
# runs in $run_in ($work unless set); $prefix, if set, is said before it (by
# the shell that starts it).
start_program() {
  (cd "${run_in:-$work}" && exec script -qfec "${prefix:-}$orbivane --display=window ${1:-}" /dev/null >"$work/program.log" 2>&1) &
  program=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^ORBIVANE$' | head -1)
  [ -n "$window" ] && timeout 5 xdotool windowfocus --sync "$window"
}

shot() { import -window "$window" "$work/$1.png"; }

at_least() { [ "$1" -ge "$2" ]; }
below() { [ "$1" -lt "$2" ]; }
differ() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" != "0" ]; }
file_exists_soon() {
  for _ in $(seq 30); do
    [ -s "$work/$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# The number of pixels in which two screenshots differ.
changed() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }
same() { [ "$(changed "$1" "$2")" = "0" ]; }
title_becomes() {
  for _ in $(seq 30); do
    [ "$(xdotool getwindowname "$window")" = "$1" ] && return 0
    sleep 0.1
  done
  echo "  the title is '$(xdotool getwindowname "$window")'" >&2
  return 1
}
# The processor time the program has used, in clock ticks.
cpu_ticks() {
  local pid
  pid=$(xdotool getwindowpid "$window")
  awk '{ print $14 + $15 }' "/proc/$pid/stat"
}
same_files() { [ "$(compare -metric AE "$work/$1" "$work/$2" null: 2>&1)" = "0" ]; }
differ_files() { ! same_files "$1" "$2"; }
# Saves the screen with Ctrl+Alt+S and names the file in $saved. Options
# go to xdotool: --window ID sends the keys to a window that has no focus.
save_screen() {
  local next=$(($(find "$work" -maxdepth 1 -name 'orbivane-*.png' | wc -l) + 1))
  xdotool key "$@" ctrl+alt+s
  saved=orbivane-$next.png
  file_exists_soon "$saved"
}
# Two screens saved 1.5 s apart while the window is out of sight, in $first
# and $second.
save_while_out_of_sight() {
  sleep 0.3
  save_screen --window "$window"
  first=$saved
  sleep 1.5
  save_screen --window "$window"
  second=$saved
}
png_size_is() { [ "$(identify -format %wx%h "$work/$1")" = "$2" ]; }

# The show has started once the title's blue is gone.
wait_for_show() {
  for _ in $(seq 50); do
    shot show-start
    [ "$(share show-start '#0000AA')" -lt 50 ] && return 0
    sleep 0.1
  done
  return 1
}

# B repaints the whole background at once: a new colour fills most of the
# window and the old one is gone but for the odd pixel.
wait_for_new_background() {
  local before=$1
  for _ in $(seq 30); do
    shot after-b
    if [ "$(top_colour after-b)" != "$before" ]; then
      at_least "$(share after-b "$(top_colour after-b)")" 50 &&
        below "$(share after-b "$before")" 5
      return
    fi
    sleep 0.1
  done
  return 1
}

# --- A run ended with Esc -------------------------------------------------
start_program
check "the window opens" test -n "$window"
if [ -n "$window" ]; then
  sleep 0.5
  shot title
  check "the title screen is blue" at_least "$(share title '#0000AA')" 60
  check "the title's texts are yellow" at_least "$(share title '#FFFF55')" 1

  xdotool key space
  check "a key starts the show" wait_for_show
  sleep 0.5
  shot show-a
  sleep 0.5
  shot show-b
  background=$(top_colour show-b)
  check "segments are drawn" at_least "$((100 - $(share show-b "$background")))" 1
  check "the segments move" differ show-a show-b

  xdotool key b
  check "B changes the whole background" wait_for_new_background "$background"

  xdotool key ctrl+alt+s
  check "Ctrl+Alt+S saves the screen" file_exists_soon orbivane-1.png
  check "the screenshot has the monitor's 4:3 shape" png_size_is orbivane-1.png 640x480
  xdotool key ctrl+alt+s
  check "a second screenshot takes the next name" file_exists_soon orbivane-2.png

  # Pause holds the show until the next key, which the program never sees.
  # (F first: after one B the lines are blue on blue.)
  xdotool key f
  sleep 0.3
  xdotool key Pause
  check "Pause says so in the title" title_becomes 'ORBIVANE (paused: any key goes on)'
  sleep 0.3
  shot paused-a
  before=$(cpu_ticks)
  sleep 2
  used=$(($(cpu_ticks) - before))
  shot paused-b
  check "Pause holds the show" same paused-a paused-b
  check "a paused show leaves the processor idle ($used ticks in 2 s)" below "$used" 10
  background=$(top_colour paused-b)
  xdotool key b
  check "the key after Pause takes the title back" title_becomes ORBIVANE
  sleep 0.5
  shot resumed
  check "the key after Pause goes on with the show" differ paused-b resumed
  check "the key that ends a pause does not reach the program" \
    [ "$(top_colour resumed)" = "$background" ]

  # Out of sight the show holds as well, and goes on once shown again: two
  # screenshots saved by the window while it is unmapped are the same.
  xdotool windowunmap --sync "$window"
  save_while_out_of_sight
  check "an unmapped window holds the show" same_files "$first" "$second"
  xdotool windowmap --sync "$window"
  sleep 0.5
  save_screen
  check "the show goes on once the window is mapped again" differ_files "$second" "$saved"

  xdotool key Escape
  check "Esc ends the program with status 0" exits_with 0
fi


# --- A run ended by closing the window -------------------------------------
start_program
if [ -n "$window" ]; then
  xdotool key space
  wait_for_show
  "$close_window" "$window"
  check "closing the window ends the program with status 0" exits_with 0
else
  check "the window opens again" false
fi

# --- A recording started and ended with Ctrl+Alt+R ----------------------------
title_is() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
gif_frames() { identify "$work/$1" 2>/dev/null | wc -l; }
gif_canvas_is() { [ "$(identify -format '%Wx%H\n' "$work/$1" | sort -u)" = "$2" ]; }
gif_delays() { identify -format '%T\n' "$work/$1" | awk '{ sum += $1 } END { print sum + 0 }'; }
first_frame_share() {
  convert "$work/$1[0]" "$work/first-frame.png" && share first-frame "$2"
}

start_program
if [ -n "$window" ]; then
  xdotool key ctrl+alt+r
  sleep 0.3
  check "Ctrl+Alt+R on the title screen starts recording" \
    title_is "ORBIVANE - recording orbivane-1.gif"
  check "while it records, no file has the recording's name" test ! -e "$work/orbivane-1.gif"
  sleep 0.5
  xdotool key space
  wait_for_show
  sleep 1
  xdotool key ctrl+alt+r
  check "Ctrl+Alt+R again saves the recording" file_exists_soon orbivane-1.gif
  check "the title no longer says it records" title_is "ORBIVANE"
  check "the recording is a GIF of many frames" at_least "$(gif_frames orbivane-1.gif)" 10
  check "the recording has the monitor's shape" gif_canvas_is orbivane-1.gif 640x480
  check "the recording lasts the time it ran" at_least "$(gif_delays orbivane-1.gif)" 100
  check "the recording starts with the title screen" \
    at_least "$(first_frame_share orbivane-1.gif '#0000AA')" 60

  # Another program takes the name while the second recording runs: the
  # recording takes the next free one, and the other file stays as it was.
  xdotool key ctrl+alt+r
  sleep 0.3
  title_is "ORBIVANE - recording orbivane-2.gif" || echo "  not recording to orbivane-2.gif" >&2
  echo "another program's" >"$work/orbivane-2.gif"
  xdotool key ctrl+alt+r
  check "a name taken meanwhile leaves the recording the next one" file_exists_soon orbivane-3.gif
  check "the file that took the name stays as it was" \
    test "$(cat "$work/orbivane-2.gif")" = "another program's"
  check "the name the recording took is said" grep -q "Recording saved: orbivane-3.gif" "$work/program.log"

  # Killed while it records, the program leaves its temporary file only.
  xdotool key ctrl+alt+r
  sleep 0.5
  kill -KILL "$(xdotool getwindowpid "$window")"
  wait_for_exit
  check "a recording killed leaves no empty file under a recording's name" \
    test -z "$(find "$work" -name 'orbivane-*.gif' -empty)"
  check "a recording killed leaves its temporary file" \
    test "$(find "$work" -name 'orbivane-4.gif.partial-*' | wc -l)" = 1
  rm -f "$work"/orbivane-*.partial-*
else
  check "the window opens a third time" false
fi

# --- Saving to a full disk --------------------------------------------------
# The files the program writes may not grow past 1 KB (the signal that limit
# sends ignored): a screenshot of the show fails, says so, and leaves nothing.
files_here() { find "$work" -maxdepth 1 -name 'orbivane-*' | sort; }
prefix="trap '' XFSZ; ulimit -f 1; exec " start_program
if [ -n "$window" ]; then
  xdotool key space
  wait_for_show
  sleep 0.5
  files_here >"$work/files-before"
  xdotool key ctrl+alt+s
  sleep 0.5
  check "a screenshot that fills the disk says it failed" \
    grep -q "Could not save: orbivane-[0-9]*\.png: File too large" "$work/program.log"
  check "a screenshot that fills the disk leaves no file" cmp -s "$work/files-before" <(files_here)
  xdotool key Escape
  check "Esc then ends the program with status 0" exits_with 0
else
  check "the window opens with a limit on file sizes" false
fi

# --- Notices, screenshots as seen, and where files go -------------------------
# At 640 × 480 with nearest scaling the window shows the 4:3 picture pixel
# for pixel. The help screen stands still, so what the window shows can be
# compared with what is saved and recorded.
notice_paper='#303030'
# A notice's box fills its corner of the picture: NAME CROP (of the window).
notice_shows_soon() {
  for _ in $(seq 20); do
    shot "$1"
    [ "$(top_colour "$1" "$2")" = "$notice_paper" ] && return 0
    sleep 0.1
  done
  return 1
}
# The window comes back to the picture of BEFORE: NAME BEFORE.
shows_again_soon() {
  for _ in $(seq 50); do
    shot "$1"
    same "$1" "$2" && return 0
    sleep 0.1
  done
  echo "  $(changed "$1" "$2") pixels still differ" >&2
  return 1
}
said() { tr -d '\r' <"$work/program.log" | grep -qxF "orbivane: $1"; }
# Every frame of a GIF, composed, is the picture in PNG.
frames_are() {
  rm -f "$work"/frame-*.png
  convert "$work/$1" -coalesce "$work/frame-%04d.png" || return 1
  local frame
  for frame in "$work"/frame-*.png; do
    same_files "$(basename "$frame")" "$2" || return 1
  done
}
small_corner=100x16+10+454  # inside the notice's box in a 640 × 480 picture

start_program "--scale=nearest --time-of-day=12:00:00"
if [ -n "$window" ]; then
  xdotool windowsize --sync "$window" 640 480
  sleep 0.5
  shot help-before
  check "the window is 640x480" test "$(identify -format %wx%h "$work/help-before.png")" = 640x480
  save_screen
  check "Ctrl+Alt+S shows a notice in the lower left corner" \
    notice_shows_soon help-notice "$small_corner"
  check "the notice goes after about two seconds, leaving the picture as it was" \
    shows_again_soon help-after help-before
  check "the screenshot is in the 4:3 shape" png_size_is "$saved" 640x480
  check "the screenshot is the window's nearest picture at 640x480" \
    same_files "$saved" help-before.png
  check "standard error says it too" said "Saved $saved"

  # A recording made while notices show has none of them: its frames are
  # the offscreen recording's of the same screen.
  recording=orbivane-$(($(find "$work" -maxdepth 1 -name 'orbivane-*.gif' | wc -l) + 1)).gif
  xdotool key ctrl+alt+r
  check "Ctrl+Alt+R says in a notice that it records" \
    notice_shows_soon recording-notice "$small_corner"
  sleep 0.3
  save_screen
  check "a notice shows while it records" notice_shows_soon recording-saved "$small_corner"
  sleep 0.3
  xdotool key ctrl+alt+r
  file_exists_soon "$recording"
  check "the end of the recording is told in a notice" \
    notice_shows_soon recording-end "$small_corner"
  check "standard error says how long it is and how big" \
    eval 'tr -d "\r" <"$work/program.log" |
      grep -q "^orbivane: Recording saved: $recording ([0-9.]* s, [0-9.]* \(bytes\|kB\|MB\))$"'
  "$orbivane" --display=offscreen --time-of-day=12:00:00 --text-to-display \
    --record="$work/help.gif" </dev/null >/dev/null 2>&1
  convert "$work/help.gif[0]" "$work/help-offscreen.png"
  check "the recording has no notice: each frame is the offscreen recording's" \
    frames_are "$recording" help-offscreen.png
  xdotool key Escape Escape
  check "two Esc end the program" exits_with 0
else
  check "the window opens at 640x480" false
fi

# A recording of the show made while notices show is the offscreen
# recording of the same keys and clock, byte for byte: the help screen's
# key from --keys, then three seconds of program time. The window goes on
# after them, and Esc ends it.
start_program "--keys=x --time-of-day=12:00:00 --record=$work/show.gif --record-seconds=3"
if [ -n "$window" ]; then
  xdotool key ctrl+alt+s
  # The 909 × 682 window shows the picture in 909 × 681 from the top: the
  # notice's box stands from row 653 to 673.
  check "a notice shows while the show is recorded" notice_shows_soon show-notice 100x10+14+659
  for _ in $(seq 60); do
    [ -s "$work/show.gif" ] && break
    sleep 0.1
  done
  xdotool key Escape
  check "Esc ends the program after a recording of its length" exits_with 0
  "$orbivane" --display=offscreen --keys='x~100000' --time-of-day=12:00:00 \
    --record="$work/show-offscreen.gif" --record-seconds=3 </dev/null >/dev/null 2>&1
  check "the recording has no notice: it is the offscreen recording's file" \
    cmp -s "$work/show.gif" "$work/show-offscreen.gif"
else
  check "the window opens to record the show" false
fi

# From the home folder, as a menu starts it, files go to the pictures folder
# that the desktop's user-dirs.dirs names, made if missing.
home=$work/home
mkdir -p "$home/.config"
printf '# a comment\nXDG_PICTURES_DIR="$HOME/Shots"\n' >"$home/.config/user-dirs.dirs"
HOME=$home run_in=$home start_program
if [ -n "$window" ]; then
  xdotool key ctrl+alt+s
  check "from the home folder Ctrl+Alt+S saves into the pictures folder" \
    file_exists_soon home/Shots/orbivane-1.png
  check "standard error gives its full path" said "Saved $home/Shots/orbivane-1.png"
  check "nothing is saved in the home folder itself" \
    test -z "$(find "$home" -maxdepth 1 -name 'orbivane-*')"
  xdotool key Escape Escape
  check "two Esc end the program started in the home folder" exits_with 0
else
  check "the window opens from the home folder" false
fi

# --- Closed standard handles ------------------------------------------------
# Standard input closed is input from the null device: the window opens and
# the title's first key poll finds the end of input. The X connection must
# not have taken descriptor 0 and be read as keys.
(cd "$work" && exec "$orbivane" --display=window <&- >"$work/closed-input.log" 2>&1) &
program=$!
check "closed standard input is the end of input" exits_with 0

# Standard output closed: the title's text is not written into the X
# connection; the show starts and Esc ends it.
start_program '>&-'
if [ -n "$window" ]; then
  xdotool key space
  check "with standard output closed a key starts the show" wait_for_show
  xdotool key Escape
  check "with standard output closed Esc ends the program" exits_with 0
else
  check "the window opens with standard output closed" false
fi

# --- Standing for a monochrome adapter -------------------------------------
# The title in the monochrome text mode's shades, not a pixel of blue; a
# key, and the program ends with its EGA message on the text screen.
start_program "--adapter=mono --screenshot=$work/mono-end.png"
if [ -n "$window" ]; then
  sleep 0.5
  shot mono-title
  check "a monochrome adapter's title has no blue" below "$(share mono-title '#0000AA')" 1
  check "a monochrome adapter's title is white on black" at_least "$(share mono-title '#FFFFFF')" 1
  xdotool key space
  check "a monochrome adapter ends with its message" exits_with 0
  printf x | "$orbivane" --display=offscreen --adapter=mono --text-to-display \
    --screenshot="$work/mono-message.png" >/dev/null 2>&1
  check "the message stays on the text screen, as offscreen" same_files mono-end.png mono-message.png
else
  check "the window opens for a monochrome adapter" false
fi

# --- With a window manager: F11, and a minimised window ---------------------
openbox >"$work/openbox.log" 2>&1 &
manager=$!
sleep 0.5
geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }'; }
geometry_becomes() {
  for _ in $(seq 30); do
    [ "$(geometry)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "  the window is $(geometry)" >&2
  return 1
}
start_program
if [ -n "$window" ]; then
  windowed=$(geometry)
  xdotool key F11
  check "F11 makes the window full screen" geometry_becomes 1280x1024
  sleep 0.5
  shot full
  check "the full screen shows the picture in its 4:3 box" \
    test "$(top_colour full 1280x900+0+62)" = '#0000AA'
  check "the full screen has black bars above and below the box" \
    test "$(top_colour full 1280x32+0+0)$(top_colour full 1280x32+0+992)" = '#000000#000000'
  # The box is 1280 × 960 from row 32: the notice's glyphs are doubled.
  xdotool key Pause
  check "paused in full screen, a notice says so" notice_shows_soon full-paused 300x24+24+944
  xdotool key x
  sleep 0.5
  shot full-going-on
  check "the key that ends the pause takes the notice away" \
    test "$(top_colour full-going-on 300x24+24+944)" != "$notice_paper"
  xdotool key F11
  check "F11 again gives the window back its size" geometry_becomes "$windowed"

  xdotool key space
  wait_for_show
  xdotool key f
  sleep 0.3
  xdotool windowminimize --sync "$window"
  save_while_out_of_sight
  check "a minimised window holds the show" same_files "$first" "$second"
  xdotool windowmap --sync "$window"
  timeout 5 xdotool windowfocus --sync "$window"
  sleep 0.5
  save_screen
  check "the show goes on once the window is restored" differ_files "$second" "$saved"
  xdotool key Escape
  check "Esc ends the program under a window manager" exits_with 0
else
  check "the window opens under a window manager" false
fi

# --- The X server goes away (last: it ends the server) ----------------------
# It goes while --record and the window's own recording run: both end as at
# a hang-up, whole, their last frame the last screen.
# last_gif_frame GIF PNG: the last frame of GIF as ImageMagick composes it.
last_gif_frame() {
  rm -rf "$work/frames" && mkdir "$work/frames" &&
    convert "$work/$1" -coalesce "$work/frames/%04d.png" &&
    cp "$(ls "$work"/frames/*.png | tail -n 1)" "$work/$2"
}
start_program "--screenshot=$work/lost.png --record=$work/lost.gif --shape=native"
if [ -n "$window" ]; then
  xdotool key ctrl+alt+r
  xdotool key space
  wait_for_show
  sleep 0.5
  own=$(grep -o 'Recording orbivane-[0-9]*\.gif' "$work/program.log" | cut -d' ' -f2)
  kill "$server"
  wait "$server" 2>/dev/null
  server=
  check "losing the X server ends the program as a hang-up, with status 129" exits_with 129
  check "losing the X server still writes the last screen" png_size_is lost.png 640x350
  check "losing the X server finishes --record's recording with the last screen" \
    eval 'last_gif_frame lost.gif lost-last.png && same_files lost.png lost-last.png'
  check "losing the X server finishes the window's own recording (${own:-none})" \
    eval 'last_gif_frame "$own" own-last.png && same_files lost.png own-last.png'
  check "losing the X server leaves no temporary file" \
    test -z "$(find "$work" -name '*.partial-*')"
else
  check "the window opens for the server's loss" false
fi

checks_summary
