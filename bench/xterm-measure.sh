#!/usr/bin/env bash
# The show's sixels in Debian's xterm as a VT340 (100 × 40 cells of 8 × 17
# pixels, on an Xvfb server of its own), the program in it directly and
# inside tmux with allow-passthrough on, in RUNS interleaved rounds of
# SECONDS: the program's processor share (from the scheduler's nanosecond
# count) and the bytes it writes a second, xterm's share, and the tmux
# server's; then the median of each.
#
# usage: bench/xterm-measure.sh ORBIVANE [SECONDS [RUNS]]   (e.g. build/bench/orbivane 10 5)
set -eu
. "$(dirname "$0")/lib/median.sh"
. "$(dirname "$0")/../tests/run/lib/xvfb.sh"
orbivane=$(realpath "$1")
seconds=${2:-10}
runs=${3:-1}
x_scratch_tmux orbivane-xterm-measure
start_xvfb "$work" -screen 0 1280x1024x24
printf 'set -g status off\nset -g allow-passthrough on\n' >"$work/tmux.conf"
cat >"$work/run.sh" <<RUN
TERM=screen '$orbivane' --display=terminal </dev/tty 2>/dev/null & echo \$! >'$work/pid'
wait \$!
RUN

# Nanoseconds on a processor, all threads of process $1.
cpu() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { print n }'; }
written() { awk '/^wchar/ { print $2 }' /proc/"$1"/io; }

# round NAME COMMAND: COMMAND in xterm, the show started, measured.
round() {
  local name=$1 command=$2 pid tmuxd=
  rm -f "$work/pid"
  xterm -ti vt340 -geometry 100x40 -fa Monospace -fs 10 -e sh -c "$command" &
  program=$!
  local window
  window=$(timeout 10 xdotool search --sync --onlyvisible --class xterm | head -1)
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  until [ -s "$work/pid" ]; do sleep 0.1; done
  pid=$(cat "$work/pid")
  [ "$name" = passthrough ] && tmuxd=$(tm display-message -p '#{pid}')
  sleep 1
  xdotool key space
  sleep 3
  local p0 w0 x0 t0=0 p1 w1 x1 t1=0
  p0=$(cpu "$pid"); w0=$(written "$pid"); x0=$(cpu "$program")
  [ -n "$tmuxd" ] && t0=$(cpu "$tmuxd")
  sleep "$seconds"
  p1=$(cpu "$pid"); w1=$(written "$pid"); x1=$(cpu "$program")
  [ -n "$tmuxd" ] && t1=$(cpu "$tmuxd")
  kill -TERM "$pid"
  wait "$program" || true
  program=
  awk -v n="$name" -v p=$((p1 - p0)) -v w=$((w1 - w0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) \
    -v s="$seconds" 'BEGIN {
      printf "%s %.2f %.1f %.2f %.2f\n", n, 100 * p / 1e9 / s, w / 1000 / s, 100 * x / 1e9 / s, 100 * t / 1e9 / s
    }' >>"$work/figures"
}

for run in $(seq "$runs"); do
  round direct "sh '$work/run.sh'"
  round passthrough "tmux -L '$socket' -f '$work/tmux.conf' new-session \"sh '$work/run.sh'\""
  echo "round $run of $runs done" >&2
done

echo "median over $runs rounds of $seconds s: program % of a core, KB/s written; xterm %; tmux %"
sort "$work/figures" | awk "$median_awk"'
  { p[$1] = p[$1] " " $2; w[$1] = w[$1] " " $3; x[$1] = x[$1] " " $4; t[$1] = t[$1] " " $5 }
  END { for (n in p) printf "  %-12s program %5.2f%%, %6.1f KB/s; xterm %5.2f%%; tmux %5.2f%%\n",
                             n, median(p[n]), median(w[n]), median(x[n]), median(t[n]) }'
