#!/bin/sh
# Draws the pictures the icons and the AppStream screenshot are made of: the
# first build of the program runs offscreen with its clock pinned and a key
# script, so every build draws the same picture.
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
printf '%s' "$keys" | "$program" --display=offscreen --time-of-day=12:34:56.78 \
  --screenshot="$out/screenshot.png" >/dev/null
"$icongen" "$out/screenshot.png" "$out" "$window_icon" "$@"
