#!/usr/bin/env bash
# The whole process during the show in a tmux terminal of the given size:
# processor time as a share of one core, and bytes written to the terminal
# per second. Usage:
#   terminal-measure.sh <orbivane binary> [columns rows seconds [colours [graphics]]]
# colours: truecolor (the default, exact RGB) or 16 (the nearest of 16);
# graphics: a --terminal-graphics choice (sixels, kitty, ...), by default none.
set -eu
binary=$1
columns=${2:-80}
rows=${3:-25}
seconds=${4:-10}
colours=${5:-truecolor}
graphics=${6:+--terminal-graphics=$6}
colourterm=truecolor
[ "$colours" = 16 ] && colourterm=
work=$(mktemp -d)
socket="orbivane-measure-$$"
tm() { TERM=xterm tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT

tm new-session -d -s measure -x "$columns" -y "$rows" "exec sleep 600"
tm pipe-pane -t measure -o "cat >$work/output"
tm respawn-pane -k -t measure \
  "env COLORTERM=$colourterm $binary --display=terminal $graphics </dev/tty & echo \$! >$work/pid; wait; exec sleep 600"
until [ -s "$work/pid" ]; do sleep 0.1; done
pid=$(cat "$work/pid")
sleep 1
tm send-keys -t measure x
# The trail fills first.
sleep 3
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
cpu0=$(ticks)
bytes0=$(stat -c %s "$work/output")
start=$(date +%s.%N)
sleep "$seconds"
cpu1=$(ticks)
bytes1=$(stat -c %s "$work/output")
end=$(date +%s.%N)
tm send-keys -t measure Escape
awk -v c0="$cpu0" -v c1="$cpu1" -v b0="$bytes0" -v b1="$bytes1" -v s="$start" -v e="$end" \
  -v hz="$hz" -v size="${columns}x${rows} ($colours${6:+, $6})" 'BEGIN {
    t = e - s
    printf "%s: %.1f%% of a core, %.1f KB/s to the terminal over %.1f s\n",
           size, 100 * (c1 - c0) / hz / t, (b1 - b0) / 1000 / t, t
  }'
