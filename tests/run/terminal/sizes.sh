#!/usr/bin/env bash
# The terminal display at the sizes terminals have: the help screen whole
# at 80 × 24, the show's trail at every size from 20 × 8, below that a
# notice that fits; and the words in the margin (how to leave, the pause)
# that never change a cell of the screen. The program runs in tmux panes
# (tmux-panes.sh).
# Usage: sizes.sh <orbivane binary>
set -u
binary=$1
. "$(dirname "$0")/tmux-panes.sh"

hint='Esc ends ORBIVANE'

# screen_text <session>: the pane's text.
screen_text() { tm capture-pane -t "$1" -p; }
# symbol_cells <session>: how many of the pane's cells hold a character.
symbol_cells() { screen_text "$1" | tr -d ' \n' | wc -m; }
shows_trail() { [ "$(symbol_cells "$1")" -ge 10 ] && ! screen_text "$1" | grep -q ORBIVANE; }
notice_reads() { [ "$(screen_text "$1" | sed 's/^ *//; s/ *$//' | grep -v '^$')" = "$2" ]; }

# At 80 × 24 the help screen stands whole from the top row, its empty last
# rows cut, and the way out is said in grey in the row left below it.
width=80 height=24 start at80x24 TERM=screen
eventually "80x24: the title" cells_are at80x24 7 25 33 "$title|93/44"
title_shown at80x24 0 0
cells_are at80x24 24 32 17 "$hint|37/40" || fail "80x24: row 24 is $(cells at80x24 24 1 80)"
cells_are at80x24 23 1 80 "$(printf '%80s' '')|93/44" || fail "80x24: row 23 is not the screen's"

# At 80 × 25 the screen fills the terminal: no room for the hint.
start at80x25 TERM=screen
eventually "80x25: the title" cells_are at80x25 7 25 33 "$title|93/44"
title_shown at80x25 0 0
screen_text at80x25 | grep -q "$hint" && fail "80x25: the hint stands over the screen"

# The show's trail at every size from 20 × 8, whatever its help screen
# showed; below that, the notice's shortest wording, the size on one line.
for size in 80x24 80x25 60x20 40x12 20x8; do
  width=${size%x*} height=${size#*x} start "show$size" TERM=screen
  sleep 1
  tm send-keys -t "show$size" x
  eventually "$size: the show's trail" shows_trail "show$size"
  tm send-keys -t "show$size" Escape
  finished "show$size" 0
done
width=10 height=4 start at10x4 TERM=screen
sleep 1
tm send-keys -t at10x4 x
eventually "10x4: the notice" notice_reads at10x4 "$(printf 'Needs 20×8\nEsc ends\nORBIVANE')"
tm send-keys -t at10x4 Escape
finished at10x4 0

# The hint below the help screen in a larger terminal, in its bottom
# margin; the Pause key puts the pause there instead, and the key that
# ends the pause takes it away. The screen's cells never change.
width=100 height=30 start margin TERM=screen
eventually "margin: the title" cells_are margin 9 35 33 "$title|93/44"
sleep 0.5
tm capture-pane -t margin -p -e >"$work/hint"
cells_are margin 29 42 17 "$hint|37/40" || fail "margin: row 29 is $(cells margin 29 1 100)"
tm send-keys -t margin -l $'\e[P'
eventually "margin: the pause said" cells_are margin 29 39 23 "paused: any key goes on|37/40"
tm capture-pane -t margin -p -e >"$work/paused"
# The screen's 25 rows stand from row 3 on.
cmp -s <(sed -n 3,27p "$work/hint") <(sed -n 3,27p "$work/paused") ||
  fail "margin: the pause note changed the screen's rows"
tm send-keys -t margin q
eventually "margin: the hint back" cells_are margin 29 42 17 "$hint|37/40"
tm capture-pane -t margin -p -e >"$work/after"
cmp -s "$work/hint" "$work/after" || fail "margin: the pane differs after the pause"
tm send-keys -t margin Escape Escape
finished margin 0

# In the show at 80 × 24 the picture fills the rows: the pause is said in
# the margin beside it.
width=80 height=24 start beside TERM=screen
sleep 1
tm send-keys -t beside x
eventually "beside: the show" shows_trail beside
tm send-keys -t beside C-s
eventually "beside: the pause said" cells_are beside 11 73 7 "paused:|37/40"
cells_are beside 12 73 7 "any key|37/40" || fail "beside: row 12 is $(cells beside 12 73 8)"
cells_are beside 13 73 7 "goes on|37/40" || fail "beside: row 13 is $(cells beside 13 73 8)"
tm send-keys -t beside x
eventually "beside: the pause note gone" cells_are beside 12 73 8 "        |30/40"
tm send-keys -t beside Escape
finished beside 0

report "terminal sizes"
