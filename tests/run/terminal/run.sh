#!/usr/bin/env bash
# The terminal display in a real terminal: the program runs in tmux panes
# (tmux-panes.sh).
# Usage: run.sh <orbivane binary>
set -u
binary=$1
. "$(dirname "$0")/tmux-panes.sh"

message='ORBIVANE requires at least an EGA display monitor.'

# The title screen, the show, the background key, Esc.
start colour TERM=screen
eventually "title text at row 7, column 25, yellow on blue" \
  cells_are colour 7 25 33 "$title|93/44"
title_shown colour 0 0
# Ctrl+C is a key like any other: it starts the show and ends nothing.
tm send-keys -t colour C-c
eventually "a key starts the show" cells_differ colour 7 25 33 "$title|93/44"
sleep 1
has_status colour && fail "colour: Ctrl+C ended the program"
# The picture has 67 × 25 cells; blank ones show the background colour,
# and only a cell that lines cover whole shows a line colour behind.
blue_cells() {
  tm capture-pane -t colour -p -e >"$work/capture"
  perl "$here/cells.pl" background 44 <"$work/capture"
}
black_background() { [ "$(blue_cells)" -lt 200 ]; }
blue_background() { [ "$(blue_cells)" -gt 1000 ]; }
eventually "the show's background is black before B" black_background
tm send-keys -t colour b
eventually "B makes the background blue" blue_background
tm send-keys -t colour Escape
finished colour 0
[ "$(row_text colour 1)" = shell-ok ] ||
  fail "the screen after a run that ended in graphics: row 1 is '$(row_text colour 1)'"

# A larger terminal: the text screen is centred in a black margin. One too
# small shows a notice instead, while the program runs on underneath.
width=100 height=30 start big TERM=screen
eventually "big: the title centred, at row 9, column 35" cells_are big 9 35 33 "$title|93/44"
cells_are big 1 1 100 "$(printf '%100s' '')|30/40" || fail "big: row 1 is not black: $(cells big 1 1 100)"
cells_are big 9 1 10 "$(printf '%10s' '')|30/40" || fail "big: the left margin is not black"
notice_shown() {
  tm capture-pane -t big -p | tr -s ' \n' ' ' |
    grep -q "ORBIVANE needs a terminal of at least 80×20; this one is 60×20. Esc ends ORBIVANE"
}
tm resize-window -t big -x 60 -y 20
eventually "big: a terminal of 60×20 shows the notice" notice_shown
tm send-keys -t big x
sleep 0.5
tm resize-window -t big -x 100 -y 30
# The key typed under the notice started the show: the title is gone.
eventually "big: resized back, the show" cells_differ big 9 35 33 "$title|93/44"
cells_are big 1 1 10 "$(printf '%10s' '')|30/40" || fail "big: the show's margin is not black"

# pause_holds NAME KEY SEND-KEYS-ARGS...: what send-keys types holds the
# show for a second, and KEY after it goes on with the show.
pause_holds() {
  local name=$1 key=$2
  shift 2
  tm send-keys -t big "$@"
  sleep 0.5
  tm capture-pane -t big -p -e >"$work/paused-a"
  sleep 1
  tm capture-pane -t big -p -e >"$work/paused-b"
  cmp -s "$work/paused-a" "$work/paused-b" || fail "big: $name did not hold the show"
  tm send-keys -t big "$key"
  sleep 0.5
  tm capture-pane -t big -p -e >"$work/resumed"
  cmp -s "$work/paused-b" "$work/resumed" && fail "big: the key after $name did not go on with the show"
}
# Ctrl+S holds the show until the next key, which the program never sees.
pause_holds Ctrl+S b C-s
blue_now() {
  tm capture-pane -t big -p -e >"$work/capture"
  perl "$here/cells.pl" background 44 <"$work/capture"
}
[ "$(blue_now)" -lt 200 ] || fail "big: the key that ended the pause reached the program"
# The Pause key as the Linux console sends it holds the show the same way.
pause_holds "ESC [ P" x -l $'\e[P'
tm send-keys -t big Escape
finished big 0

# Sixels forced where the terminal does not announce them (tmux never
# passes them on): a warning at the end suggests the symbols.
tm new-session -d -s forced -x 80 -y 25 \
  "env -u COLORTERM TERM=screen $binary --display=terminal --terminal-graphics=sixels 2>$work/forced.err; echo \$? >$work/forced.status; exec sleep 600"
eventually "forced: title" cells_are forced 7 25 33 "$title|93/44"
tm send-keys -t forced Escape
tm send-keys -t forced Escape
eventually "forced: the program ends" has_status forced
grep -q "did not announce sixel graphics.*leave --terminal-graphics out" "$work/forced.err" ||
  fail "forced: no warning about unannounced sixels: $(cat "$work/forced.err")"

# SIGTERM while the title stands: the end sequence runs, and the last text
# screen stays readable on the user's screen.
start term TERM=screen
eventually "term: title" cells_are term 7 25 33 "$title|93/44"
kill -TERM "$(cat "$work/term.pid")"
finished term 143
# The whole screen is blue, so all its 25 rows are printed and the lines
# after them scroll it: the title is found with the pane's history.
history=1
line=$(tm capture-pane -t term -p -S -100 | grep -n "$title" | cut -d: -f1)
if [ -z "$line" ]; then
  fail "no title after SIGTERM"
else
  cells_are term "$line" 25 33 "$title|93/44" || fail "title after SIGTERM: $(cells term "$line" 25 33)"
  cells_are term $((line - 1)) 24 35 "$rule|93/44" || fail "rule after SIGTERM"
fi
unset history

# A terminal without colour: the monochrome display, whose message stands
# on the screen after the end.
start mono TERM=vt100
eventually "mono: title" cells_are mono 7 25 33 "$title|default/default"
tm send-keys -t mono x
finished mono 0
[ "$(cells mono 3 3 ${#message} | sed 's/|.*//')" = "$message" ] ||
  fail "mono: row 3 is '$(row_text mono 3)'"

# A colour terminal standing for a monochrome adapter: the title in the
# monochrome text mode's bright white on black, the message as above.
options=--adapter=mono start adapter_mono TERM=screen
eventually "adapter_mono: title bright on black" cells_are adapter_mono 7 25 33 "$title|97/40"
tm send-keys -t adapter_mono x
finished adapter_mono 0
[ "$(cells adapter_mono 3 3 ${#message} | sed 's/|.*//')" = "$message" ] ||
  fail "adapter_mono: row 3 is '$(row_text adapter_mono 3)'"

# TERM=dumb: plain lines, not one escape sequence.
tm new-session -d -s dumb -x 80 -y 25 "exec sleep 600"
tm pipe-pane -t dumb -o "cat >$work/dumb.raw"
tm respawn-pane -k -t dumb \
  "stty -g >$work/dumb.before; sleep 0.3; env -u COLORTERM TERM=dumb $binary --display=terminal; code=\$?; stty -g >$work/dumb.after; echo \$code >$work/dumb.status; exec sleep 600"
dumb_title() { grep -q "^ \{24\}$title\$" <(tm capture-pane -t dumb -p); }
eventually "dumb: title" dumb_title
tm send-keys -t dumb x
finished dumb 0
tm capture-pane -t dumb -p >"$work/dumb.text"
line=$(grep -n "^  $message\$" "$work/dumb.text" | cut -d: -f1)
if [ -z "$line" ] || [ "$line" -lt 3 ]; then
  fail "dumb: no message at column 3: $(cat "$work/dumb.text")"
else
  [ -z "$(sed -n "$((line - 2)),$((line - 1))p" "$work/dumb.text" | tr -d ' ')" ] ||
    fail "dumb: the message is not on the third row of its screen"
fi
grep -q "$message" "$work/dumb.raw" || fail "dumb: the pane's output was not recorded"
if grep -q $'\e' "$work/dumb.raw"; then fail "dumb: an escape sequence was written"; fi

# pane_modes <session>: the settings of the pane's terminal, seen from outside.
pane_modes() { stty -g <"$(tm display-message -p -t "$1" '#{pane_tty}')"; }
screen_has() { tm capture-pane -t "$1" -p | grep -q -- "$2"; }

# Keys typed after Esc stay in the terminal's input for the shell. The show
# is slowed to its slowest (frames of 224 ms), so the line is typed while
# the Esc waits in the keyboard buffer for the next frame's poll.
tm new-session -d -s after -x 80 -y 25 \
  "stty -g >$work/after.before; sleep 0.3; env -u COLORTERM TERM=screen $binary --display=terminal; code=\$?; stty -g >$work/after.after; echo \$code >$work/after.status; IFS= read -r -t 5 line; echo \"read:\$line\" >$work/after.read; exec sleep 600"
eventually "after: title" cells_are after 7 25 33 "$title|93/44"
tm send-keys -t after x - - - - - -
sleep 0.5
tm send-keys -t after Escape
sleep 0.08
tm send-keys -t after typed-after-esc Enter
finished after 0
eventually "after: the shell reads on" test -s "$work/after.read"
[ "$(tr -d '\r' <"$work/after.read" 2>/dev/null)" = "read:typed-after-esc" ] ||
  fail "after: the line typed after Esc was '$(cat "$work/after.read" 2>/dev/null)'"

# A flood of keys (20 KB pasted) overflows the keyboard buffer and is lost:
# an Esc typed a moment later ends the program at once.
start flood TERM=screen
eventually "flood: title" cells_are flood 7 25 33 "$title|93/44"
tm send-keys -t flood x
head -c 20000 /dev/zero | tr '\0' q >"$work/flood.text"
tm load-buffer -b flood "$work/flood.text"
tm paste-buffer -b flood -t flood
sleep 1
tm send-keys -t flood Escape
finished flood 0

# Pastes of 20 KB full of escape sequences (coloured text; colour codes
# with a letter now and then, each 4095th byte an ESC, where one read of a
# full terminal input buffer ends; bracketed-paste markers and function
# keys) flood the keyboard buffer the same way, and no ESC in them is ever
# the Esc key, however long the program takes to read on: the show goes on
# until the Esc typed after them.
paste_of() {
  : >"$work/paste.text"
  while [ "$(wc -c <"$work/paste.text")" -lt 20000 ]; do printf '%b' "$1" >>"$work/paste.text"; done
}
split_paste() {
  local unit block='[0m'
  unit="$(printf '\e[31m\e[1m\e[0m%.0s' $(seq 20))q"
  for _ in $(seq 13); do block+=$unit; done
  while [ ${#block} -lt 4094 ]; do block+=q; done
  block+=$'\e'
  : >"$work/paste.text"
  for _ in $(seq 5); do printf '%s' "$block" >>"$work/paste.text"; done
  printf '[0m' >>"$work/paste.text"
}
paste_holds() {
  tm load-buffer -b paste "$work/paste.text"
  tm paste-buffer -b paste -t paste
  sleep 1
  ! has_status paste
}
start paste TERM=screen
eventually "paste: title" cells_are paste 7 25 33 "$title|93/44"
tm send-keys -t paste x
paste_of '\e[31mred\e[0m \e[1;32mgreen\e[0m \e[38;5;208mamber\e[m '
paste_holds || fail "paste: a coloured paste ended the show"
split_paste
paste_holds || fail "paste: a paste whose reads end on an ESC ended the show"
paste_of '\e[200~\eOP\e[15~\e[1;5A\e[24;2~\e[201~'
paste_holds || fail "paste: pasted markers and function keys ended the show"
tm send-keys -t paste Escape
finished paste 0

# Standard output a pipe whose reader has gone: the title's text is lost,
# the show runs on, and Esc ends it with the terminal restored.
printf '%s\n' 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV' \
  >"$work/closed-pipe.pl"
tm new-session -d -s pipe -x 80 -y 25 \
  "stty -g >$work/pipe.before; sleep 0.3; env -u COLORTERM TERM=screen perl $work/closed-pipe.pl $binary --display=terminal; code=\$?; stty -g >$work/pipe.after; echo \$code >$work/pipe.status; exec sleep 600"
sleep 1
tm send-keys -t pipe x
sleep 0.5
tm send-keys -t pipe Escape
finished pipe 0

# Stopped from outside (SIGTSTP), the program gives the terminal back as it
# found it; continued, it takes it again and draws everything anew. It runs
# under a shell with job control, so that its process group may stop.
printf '%s\n' 'env -u COLORTERM TERM=screen "$1" --display=terminal </dev/tty & echo $! >"$2.pid"' \
  'wait $!; echo $? >"$2.code"' >"$work/job.sh"
tm new-session -d -s stop -x 80 -y 25 \
  "stty -g >$work/stop.before; sleep 0.3; bash -c 'set -m; sh $work/job.sh $binary $work/stop; :'; stty -g >$work/stop.after; mv $work/stop.code $work/stop.status; exec sleep 600"
eventually "stop: the program starts" has_pid stop
eventually "stop: title" cells_are stop 7 25 33 "$title|93/44"
kill -TSTP "$(cat "$work/stop.pid")"
stopped_cleanly() {
  [ "$(tm display-message -p -t stop '#{alternate_on}')" = 0 ] &&
    [ "$(tm display-message -p -t stop '#{cursor_flag}')" = 1 ] &&
    [ "$(pane_modes stop)" = "$(cat "$work/stop.before")" ]
}
eventually "stop: the terminal is given back" stopped_cleanly
kill -CONT "$(cat "$work/stop.pid")"
eventually "stop: the title is drawn again" cells_are stop 7 25 33 "$title|93/44"
tm send-keys -t stop x
eventually "stop: a key starts the show" cells_differ stop 7 25 33 "$title|93/44"
tm send-keys -t stop Escape
finished stop 0

# The terminal goes away (its pane killed) while the shell that started the
# program traps SIGHUP and no hang-up reaches the program: its reads and
# writes fail, and it ends as after a hang-up, saying so once.
tm new-session -d -s hup -x 80 -y 25 \
  "bash -c 'set -m; trap : HUP; sh -c \"echo \\\$\\\$ >$work/hup.pid; exec env -u COLORTERM TERM=screen $binary --display=terminal\" 2>$work/hup.err; echo \$? >$work/hup.status'"
eventually "hup: the program starts" has_pid hup
eventually "hup: title" cells_are hup 7 25 33 "$title|93/44"
tm kill-session -t hup
eventually "hup: the program ends" has_status hup
[ "$(cat "$work/hup.status" 2>/dev/null)" = 129 ] ||
  fail "hup: status $(cat "$work/hup.status" 2>/dev/null), not 129"
[ "$(wc -l <"$work/hup.err")" -le 1 ] || fail "hup: $(wc -l <"$work/hup.err") lines of complaint"
kill -0 "$(cat "$work/hup.pid")" 2>/dev/null && kill "$(cat "$work/hup.pid")"

# The exit prompt of a process without a screen, on its terminal: nothing
# typed during the pause is echoed; Ctrl+C there and SIGTERM there end it
# with the terminal restored, SIGTERM with 128 + 15.
prompt='Hit any key to return to system'
none_session() {
  tm new-session -d -s "$1" -x 80 -y 25 \
    "trap '' INT; stty -g >$work/$1.before; sleep 0.3; $binary --display=none </dev/tty & echo \$! >$work/$1.pid; wait \$!; code=\$?; stty -g >$work/$1.after; echo \$code >$work/$1.status; exec sleep 600"
  eventually "$1: the prompt" screen_has "$1" "$prompt"
}
none_session quiet
tm send-keys -t quiet abc
sleep 1
screen_has quiet abc && fail "quiet: the keys typed during the pause were echoed"
tm send-keys -t quiet q
finished quiet 255
none_session interrupt
sleep 0.7
tm send-keys -t interrupt C-c
finished interrupt 130
none_session terminate
kill -TERM "$(cat "$work/terminate.pid")"
finished terminate 143

# Stopped at the prompt (Ctrl+Z) in an interactive shell, which puts its own
# modes back, and brought back with fg: the prompt takes its key mode again,
# and one key without Enter ends it.
shell_prompt_last() { [ "$(tm capture-pane -t jobs -p | grep -v '^$' | tail -n 1)" = 'shell>' ]; }
tm new-session -d -s jobs -x 80 -y 25 "env PS1='shell> ' bash --norc --noprofile -i"
eventually "jobs: the shell" shell_prompt_last
tm send-keys -t jobs "$binary --display=none" Enter
eventually "jobs: the prompt" screen_has jobs "$prompt"
sleep 0.7
tm send-keys -t jobs C-z
eventually "jobs: Ctrl+Z stops the program" screen_has jobs 'Stopped'
tm send-keys -t jobs fg Enter
sleep 0.5
tm send-keys -t jobs q
if eventually "jobs: one key after fg ends the prompt" shell_prompt_last; then
  tm send-keys -t jobs "echo status:\$? >$work/jobs.status" Enter
  eventually "jobs: the shell takes the status" test -s "$work/jobs.status"
  [ "$(cat "$work/jobs.status" 2>/dev/null)" = status:255 ] ||
    fail "jobs: $(cat "$work/jobs.status" 2>/dev/null), not status:255"
fi

report "terminal display"
