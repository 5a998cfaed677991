#!/usr/bin/env bash
# Sixels in a real terminal that draws them: Debian's xterm as a VT340 on its
# own Xvfb server, with the program in it directly and inside tmux. TERM
# says nothing of sixels (the terminal database does not know them for
# "screen"), so the picture shows only if the program asked the terminal.
# The show runs for a while, so that most pictures are bands of the changed
# cell rows; what xterm then shows, held with Ctrl+S, must be the program's
# own last screen scaled to the same size, pixel for pixel: a band placed a
# pixel row or a cell off, or scaled on its own, leaves pixels that do not
# match. Run at font sizes whose cells are 8 × 17 and 8 × 15 pixels, so
# bands are 6 and 2 cell rows tall. Inside tmux the pictures reach xterm
# only through tmux's passthrough: with allow-passthrough on they must show
# as they do directly, and with it off the program must draw symbols.
# usage: xterm-sixels.sh ORBIVANE   (KEEP=1 keeps the screenshots)
set -u
. "$(dirname "$0")/../lib/xvfb.sh"
orbivane=$(realpath "$1")
x_scratch_tmux orbivane-xterm-sixels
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

start_xvfb "$work" -screen 0 1280x1024x24
printf 'set -g status off\nset -g allow-passthrough on\n' >"$work/passthrough.conf"
printf 'set -g status off\n' >"$work/plain.conf"

# start_in_xterm RUN FONT-SIZE ROUTE: the program in xterm at that font
# size, directly or (ROUTE passthrough, plain) in a tmux session of that
# configuration, with the show started and its background made green.
start_in_xterm() {
  local run=$1 size=$2 route=$3
  mkdir "$run"
  cat >"$run/run.sh" <<RUN
TERM=screen '$orbivane' --display=terminal --screenshot='$run/last.png' </dev/tty \
  2>'$run/program.err' & echo \$! >'$run/pid'
wait \$!
echo \$? >'$run/status'
RUN
  local command="sh '$run/run.sh'"
  if [ "$route" != direct ]; then
    command="tmux -L '$socket' -f '$work/$route.conf' new-session \"$command\""
  fi
  # xterm's log keeps every byte written to it.
  xterm -ti vt340 -geometry 100x40 -fa Monospace -fs "$size" -l -lf "$run/written" \
    -e sh -c "$command" &
  program=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --class xterm | head -1)
  [ -n "$window" ] || fail "xterm did not open"
  # xterm takes no keys sent to it by other clients: they are typed, focused.
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  eventually test -s "$run/pid" || fail "the program did not start"
  sleep 1
  # A key starts the show; two B make the background green under blue lines.
  for key in space b b; do
    xdotool key "$key"
    sleep 0.5
  done
  sleep 1
}

# stop_in_xterm RUN: SIGTERM ends the program cleanly, and xterm with it.
stop_in_xterm() {
  local run=$1
  kill -TERM "$(cat "$run/pid")"
  eventually test -s "$run/status" || fail "the program did not end on SIGTERM"
  [ "$(cat "$run/status")" = 143 ] || fail "status $(cat "$run/status"), not 143"
  wait "$program"
  program=
  [ -s "$run/last.png" ] || fail "no last screen written"
  [ ! -s "$run/program.err" ] || fail "the program complained: $(cat "$run/program.err")"
}

# show_at FONT-SIZE ROUTE: the held show in xterm is the last screen, exactly.
show_at() {
  local size=$1 route=$2 run="$work/$1-$2"
  start_in_xterm "$run" "$size" "$route"
  xdotool key ctrl+s
  sleep 1
  import -window "$window" "$run/xterm.png"
  stop_in_xterm "$run"

  # The picture is the green area of the terminal's window.
  local area width height
  area=$(convert "$run/xterm.png" -fill black -fuzz 5% +opaque '#00AA00' -format %@ info:)
  width=${area%%x*}
  height=${area#*x}
  height=${height%%+*}
  [ "$width" -ge 400 ] && [ "$height" -ge 250 ] ||
    fail "no sixel picture in xterm at size $size, $route (green area $area)"
  local ratio=$((width * 1000 / height))
  [ "$ratio" -ge 1233 ] && [ "$ratio" -le 1433 ] ||
    fail "the picture is ${width}x$height, not of the monitor's 4:3 shape"

  # The pictures sent: the raster attributes of each give its size.
  grep -ao '"1;1;[0-9]*;[0-9]*' "$run/written" | cut -d';' -f3,4 >"$run/sizes"
  local whole bands
  whole=$(grep -c "^$width;$height\$" "$run/sizes")
  bands=$(grep -vc "^$width;$height\$" "$run/sizes")
  [ "$whole" -ge 1 ] || fail "no whole picture of ${width}x$height sent at size $size, $route"
  [ "$bands" -ge 10 ] || fail "only $bands bands sent at size $size, $route"

  convert "$run/xterm.png" -crop "$area" +repage "$run/shown.png"
  convert "$run/last.png" -filter point -resize "${width}x$height!" "$run/expected.png"
  # Sixel colours are percentages: 170 comes back as 171.
  local differing
  differing=$(compare -metric AE -fuzz 2% "$run/shown.png" "$run/expected.png" \
    "$run/difference.png" 2>&1)
  [ "$differing" = 0 ] ||
    fail "xterm's picture at size $size, $route, differs from the last screen in $differing pixels"
  echo "ok - xterm at font size $size, $route, shows the last screen exactly, after $bands" \
    "bands and $whole whole pictures of ${width}x$height"
}

# symbols_without_passthrough: tmux keeps pictures to itself, so the
# program draws block symbols, and not one sixel reaches xterm.
symbols_without_passthrough() {
  local run="$work/plain"
  start_in_xterm "$run" 10 plain
  local symbols
  symbols=$(tm capture-pane -p | grep -c '[▖▗▘▙▚▛▜▝▞▟]')
  stop_in_xterm "$run"
  [ "$symbols" -ge 5 ] || fail "tmux without passthrough: $symbols rows of quadrants"
  if grep -aq $'\eP0;1;0q' "$run/written"; then
    fail "tmux without passthrough: a sixel reached xterm"
  fi
  echo "ok - tmux without passthrough shows quadrants in $symbols rows, and no sixels"
}

show_at 10 direct
show_at 9 direct
show_at 10 passthrough
symbols_without_passthrough
