# Sourced by the scripts that measure the program's whole process in a
# window under Xvfb: brings start_xvfb and the scratch folder $work, whose
# $program and $server are ended at exit.
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/run/lib/xvfb.sh"

x_scratch

# The processor time process PID has used, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# open_window BINARY: runs BINARY --display=window in $work with a terminal
# of its own, sets $program to it and $window to its window, and focuses it.
open_window() {
  (cd "$work" && exec script -qfec "$1 --display=window" /dev/null >/dev/null 2>&1) &
  program=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^ORBIVANE$' | head -1)
  timeout 5 xdotool windowfocus --sync "$window"
}
