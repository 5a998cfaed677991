# Sourced by the scripts that measure the program's whole process in a
# window under Xvfb: brings start_xvfb and the scratch folder $work, whose
# $program and $server are ended at exit.
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/run/lib/xvfb.sh"

x_scratch

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ a[NR] = $1 } END { print NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# The processor time process PID has used, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The context switches of process PID's threads so far: its wake-ups.
switches() {
  cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'
}

# open_window BINARY: runs BINARY --display=window in $work with a terminal
# of its own, sets $program to it and $window to its window, and focuses it.
open_window() {
  (cd "$work" && exec script -qfec "$1 --display=window" /dev/null >/dev/null 2>&1) &
  program=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^ORBIVANE$' | head -1)
  timeout 5 xdotool windowfocus --sync "$window"
}
