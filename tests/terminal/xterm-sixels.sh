#!/usr/bin/env bash
# Sixels in a real terminal that draws them: Debian's xterm as a VT340 on its
# own Xvfb server. TERM says nothing of sixels (the terminal database does
# not know them for "screen"), so the picture shows only if the program
# asked the terminal. What xterm shows, held with Ctrl+S, is compared with
# the program's own last screen, scaled to the same size.
# usage: xterm-sixels.sh ORBIVANE   (KEEP=1 keeps the screenshots)
set -u
orbivane=$(realpath "$1")
work=$(mktemp -d)
server=
terminal=

cleanup() {
  [ -n "$terminal" ] && kill "$terminal" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  [ -n "${KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "not ok - $*"
  exit 1
}
eventually() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
eventually test -s "$work/display" || fail "cannot start Xvfb: $(cat "$work/xvfb.log")"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

xterm -ti vt340 -geometry 100x40 -fa Monospace -fs 10 -e sh -c "TERM=screen '$orbivane' --display=terminal \
  --screenshot='$work/last.png' </dev/tty 2>'$work/program.err' & echo \$! >'$work/pid'; \
  wait \$!; echo \$? >'$work/status'" &
terminal=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --class xterm | head -1)
[ -n "$window" ] || fail "xterm did not open"
# xterm takes no keys sent to it by other clients: they are typed, focused.
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
eventually test -s "$work/pid" || fail "the program did not start"
sleep 1
# A key starts the show; two B make the background green under blue lines.
for key in space b b; do
  xdotool key "$key"
  sleep 0.5
done
xdotool key ctrl+s
sleep 1
import -window "$window" "$work/xterm.png"
kill -TERM "$(cat "$work/pid")"
eventually test -s "$work/status" || fail "the program did not end on SIGTERM"
[ "$(cat "$work/status")" = 143 ] || fail "status $(cat "$work/status"), not 143"
[ -s "$work/last.png" ] || fail "no last screen written"
[ ! -s "$work/program.err" ] || fail "the program complained: $(cat "$work/program.err")"

# The picture is the green area of the terminal's window.
area=$(convert "$work/xterm.png" -fill black -fuzz 5% +opaque '#00AA00' -format %@ info:)
size=${area%%+*}
width=${size%x*}
height=${size#*x}
[ "$width" -ge 400 ] && [ "$height" -ge 250 ] || fail "no sixel picture in xterm (green area $area)"
ratio=$((width * 1000 / height))
[ "$ratio" -ge 1233 ] && [ "$ratio" -le 1433 ] ||
  fail "the picture is $size, not of the monitor's 4:3 shape"
convert "$work/xterm.png" -crop "$area" +repage "$work/shown.png"
convert "$work/last.png" -filter point -resize "${size}!" "$work/expected.png"
difference=$(compare -metric RMSE "$work/shown.png" "$work/expected.png" null: 2>&1 |
  sed 's/.*(\(.*\))/\1/')
awk -v d="$difference" 'BEGIN { exit !(d < 0.15) }' ||
  fail "xterm's picture differs from the last screen (RMSE $difference)"
echo "ok - xterm shows the picture in sixels (area $area, RMSE $difference)"
