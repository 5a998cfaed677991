# Sourced by the scripts that run the program in tmux panes: the pane's
# terminal is its controlling terminal, standard input and output alike;
# keys are typed with send-keys, the screen read with capture-pane. Brings
# $work (removed at exit, with the tmux server of $socket), fail and its
# count in $failures, and the helpers below; the caller sets $binary.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket="orbivane-terminal-test-$$-$RANDOM"
tm() { TERM=xterm tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# cells <session> <row> <column> <length>: the text there and its colours.
cells() {
  tm capture-pane -t "$1" -p -e -N ${history:+-S -100} >"$work/capture"
  perl "$here/cells.pl" "$2" "$3" "$4" <"$work/capture"
}
row_text() { cells "$1" "$2" 1 200 | sed 's/|.*//; s/ *$//'; }

# eventually <description> <command...>: the command succeeds within 10 s.
eventually() {
  local description=$1
  shift
  for _ in $(seq 100); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "$description"
  return 1
}
# cells_are <session> <row> <column> <length> <text|colours>
cells_are() { [ "$(cells "$1" "$2" "$3" "$4")" = "$5" ]; }
cells_differ() { [ "$(cells "$1" "$2" "$3" "$4")" != "$5" ]; }
has_status() { [ -s "$work/$1.status" ]; }
has_pid() { [ -s "$work/$1.pid" ]; }

# start <session> <environment...>: the program in a fresh pane (with the
# options in $options), its terminal settings noted before and after, its
# status kept, a shell's line written after it.
start() {
  local name=$1
  shift
  tm new-session -d -s "$name" -x "${width:-80}" -y "${height:-25}" \
    "stty -g >$work/$name.before; sleep 0.3; env -u COLORTERM $* $binary --display=terminal ${options:-} </dev/tty & echo \$! >$work/$name.pid; wait \$!; code=\$?; stty -g >$work/$name.after; echo \$code >$work/$name.status; echo shell-ok; exec sleep 600"
  eventually "$name: the program starts" has_pid "$name"
}

# finished <session> <status>: the program ended with the status and left
# the terminal as it was.
finished() {
  local name=$1 status=$2
  eventually "$name: the program ends" has_status "$name" || return
  [ "$(cat "$work/$name.status")" = "$status" ] ||
    fail "$name: status $(cat "$work/$name.status"), not $status"
  cmp -s "$work/$name.before" "$work/$name.after" ||
    fail "$name: stty settings differ: $(cat "$work/$name.before") / $(cat "$work/$name.after")"
  [ "$(tm display-message -p -t "$name" '#{alternate_on}')" = 0 ] ||
    fail "$name: the alternate screen is still on"
  [ "$(tm display-message -p -t "$name" '#{cursor_flag}')" = 1 ] || fail "$name: the cursor is hidden"
}

# report: the summary line, and the status for the test.
report() {
  [ "$failures" -eq 0 ] && echo "${1}: all checks passed"
  [ "$failures" -eq 0 ]
}

title='Zephyrcordage Continuous Display.'
rule=$(printf '─%.0s' $(seq 35))

# title_shown <session> <rows down> <columns across>: every line of the
# help screen at its place in an 80 × 25 terminal, moved by the offsets,
# yellow on blue.
title_shown() {
  local row column text
  while read -r row column text; do
    [ "$text" = rule ] && text=$rule
    row=$((row + $2))
    column=$((column + $3))
    cells_are "$1" "$row" "$column" "${#text}" "$text|93/44" ||
      fail "$1: row $row: $(cells "$1" "$row" "$column" "${#text}")"
  done <<'ROWS'
6 24 rule
7 25 Zephyrcordage Continuous Display.
8 24 rule
10 25 Press B to change backround.
12 25 Press F to change line color.
14 25 Press M to MIX line colors.
16 25 Press minus key for SLOWER.
18 25 Press plus key for FASTER.
20 25 Now press a key to begin...
ROWS
}
