#!/usr/bin/env bash
# The whole process during the show in a tmux pane of the given size:
# processor time as a share of one core (from the scheduler's nanosecond
# count) and bytes written to the terminal per second, in RUNS interleaved
# rounds (the medians at the end). With graphics sextants or quadrants,
# each round also runs the symbol floor in them (bench/orbivane_symbol_floor
# beside the program's build, or FLOOR=path) in the same kind of pane;
# COMPARE=path/to/another/orbivane measures that binary in the same rounds.
# Usage:
#   terminal-measure.sh <orbivane binary> [columns rows seconds [colours [graphics]]]
# colours: truecolor (the default, exact RGB) or 16 (the nearest of 16);
# graphics: a --terminal-graphics choice (sixels, kitty, ...), by default none.
set -eu
. "$(dirname "$0")/lib/median.sh"
binary=$(realpath "$1")
columns=${2:-80}
rows=${3:-25}
seconds=${4:-10}
colours=${5:-truecolor}
graphics=${6:+--terminal-graphics=$6}
runs=${RUNS:-1}
floor=${FLOOR:-$(dirname "$binary")/bench/orbivane_symbol_floor}
case "${6:-}" in sextants | quadrants) ;; *) floor= ;; esac
[ -n "$floor" ] && [ ! -x "$floor" ] && floor=
colourterm=truecolor
[ "$colours" = 16 ] && colourterm=
work=$(mktemp -d)
socket="orbivane-measure-$$"
tm() { TERM=xterm tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT

# Nanoseconds on a processor, all threads of process $1.
cpu() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { print n }'; }

# round NAME KEY COMMAND...: COMMAND in a fresh pane; KEY (or -) typed after
# a second; measured over $seconds once the trail has filled.
round() {
  local name=$1 key=$2 pid
  shift 2
  rm -f "$work/pid"
  tm new-session -d -s "$name" -x "$columns" -y "$rows" "exec sleep 600"
  tm pipe-pane -t "$name" -o "cat >$work/$name.output"
  tm respawn-pane -k -t "$name" \
    "env COLORTERM=$colourterm $* </dev/tty & echo \$! >$work/pid; wait; exec sleep 600"
  until [ -s "$work/pid" ]; do sleep 0.1; done
  pid=$(cat "$work/pid")
  sleep 1
  [ "$key" != - ] && tm send-keys -t "$name" "$key"
  sleep 3
  local cpu0 bytes0 start cpu1 bytes1 end
  cpu0=$(cpu "$pid")
  bytes0=$(stat -c %s "$work/$name.output")
  start=$(date +%s.%N)
  sleep "$seconds"
  cpu1=$(cpu "$pid")
  bytes1=$(stat -c %s "$work/$name.output")
  end=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  tm kill-session -t "$name"
  awk -v c0="$cpu0" -v c1="$cpu1" -v b0="$bytes0" -v b1="$bytes1" -v s="$start" -v e="$end" \
    -v name="$name" 'BEGIN {
      t = e - s
      printf "%s %.3f %.2f\n", name, 100 * (c1 - c0) / 1e9 / t, (b1 - b0) / 1000 / t
    }' >>"$work/figures"
}

for run in $(seq "$runs"); do
  round orbivane x "$binary" --display=terminal $graphics
  [ -n "${COMPARE:-}" ] && round compared x "$(realpath "$COMPARE")" --display=terminal $graphics
  [ -n "$floor" ] && round floor - "$floor" $((seconds + 30)) "$6"
  echo "round $run of $runs done" >&2
done

echo "${columns}x${rows} ($colours${6:+, $6}), median over $runs rounds of $seconds s:"
sort "$work/figures" | awk "$median_awk"'
  { c[$1] = c[$1] " " $2; b[$1] = b[$1] " " $3 }
  END {
    for (name in c) printf "  %-9s %.2f%% of a core, %.1f KB/s   (each:%s)\n", name, median(c[name]), median(b[name]), c[name]
    if ("floor" in c) printf "  orbivane / floor: %.2f\n", median(c["orbivane"]) / median(c["floor"])
  }'
