#!/bin/sh
# Draws the pictures the icons and the AppStream screenshot are made of: the
# first build of the program runs offscreen with its clock pinned and a key
# script, so every build draws the same picture. The screenshot is the
# picture as the window shows it, in the monitor's 4:3 shape; the icons are
# cut from the screen's own pixels.
#
# usage: make-pictures.sh DRAWING-PROGRAM ICONGEN OUT-DIR WINDOW-ICON.cpp [SIZE...]
#   (the icons' sizes as orbivane_icongen takes them)
set -eu
program=$1 icongen=$2 out=$3 window_icon=$4
shift 4
mkdir -p "$out"
# The help screen's key, five presses of + (delay 500 to 3), mixed colours,
# and seventy frames: a fan of segments that reads well at 48 pixels. The
# end of input keeps the picture.
keys="x+++++M$(printf '%070d' 0 | tr 0 q)"
# draw SHAPE FILE
draw() {
  printf '%s' "$keys" | "$program" --display=offscreen --time-of-day=12:34:56.78 \
    --shape="$1" --screenshot="$2" >/dev/null
}
draw 4:3 "$out/screenshot.png"
draw native "$out/icon-source.png"
"$icongen" "$out/icon-source.png" "$out" "$window_icon" "$@"
