#!/usr/bin/env bash
# End-to-end runs of the built program on the offscreen display: keys from
# standard input, the clock pinned to second 0 of a minute, the last screen
# compared exactly with the references in golden/ (a missing one is written
# and the run fails: look at it, then commit it; a mismatch writes -ACTUAL
# beside the reference).
set -u
program=$1
here=$2
. "$(dirname "$0")/offscreen.sh"

# run NAME KEYS [OPTION...]: the program with KEYS on standard input; sets
# status and leaves its standard output in $work/NAME.out and screen in
# $work/NAME.png.
run() {
  local name=$1 keys=$2
  shift 2
  printf '%b' "$keys" | LD_PRELOAD=$faketime_library "$program" --display=offscreen \
    --screenshot="$work/$name.png" "$@" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
}

expect_status() { [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2"; }

expect_screen() {
  local name=$1 reference="$here/golden/$1.png"
  if [ ! -f "$reference" ]; then
    cp "$work/$name.png" "$reference"
    fail "$name: no reference yet; wrote $reference, look at it and commit it"
    return
  fi
  local differing
  differing=$(compare -metric AE "$reference" "$work/$name.png" null: 2>&1)
  if [ "$differing" != "0" ]; then
    cp "$work/$name.png" "$here/golden/$name-ACTUAL.png"
    fail "$name: $differing pixels differ from the reference"
  fi
}

pixel() { convert "$work/$1.png" -format "%[pixel:p{$2}]" info:; }

repeat() { local i; for ((i = 0; i < $2; i++)); do printf '%s' "$1"; done; }

# The title screen's key, then one ignored key: the first segment of second
# 0 is drawn from (244, 71) to (15, 107) in colour 1, and input then ends.
run first_segment 'xq'
expect_status first_segment 0
[ "$(pixel first_segment 244,71)" = "srgb(0,0,170)" ] || fail "first_segment: end A not blue"
[ "$(pixel first_segment 15,107)" = "srgb(0,0,170)" ] || fail "first_segment: end B not blue"
expect_screen first_segment

# The program's own pinned clock instead of faketime gives the same run.
printf 'xq' | "$program" --display=offscreen --time-of-day=12:00:00.00 \
  --screenshot="$work/pinned_clock.png" >/dev/null 2>&1
status=$?
expect_status pinned_clock 0
compare -metric AE "$here/golden/first_segment.png" "$work/pinned_clock.png" null: >/dev/null 2>&1 ||
  fail "pinned_clock: --time-of-day=12:00:00.00 does not give the run of second 0"

# The seed is the seconds of the time of day and nothing else of it: second
# 56 gives its own first segment, at any hour and minute.
FAKETIME="@2026-01-01 12:34:56" run second_56 'xq'
expect_status second_56 0
expect_screen second_56
FAKETIME="@2026-07-08 07:08:56" run second_56_again 'xq'
[ "$(compare -metric AE "$work/second_56.png" "$work/second_56_again.png" null: 2>&1)" = 0 ] ||
  fail "second_56: another hour and minute gave another first segment"
[ "$(compare -metric AE "$work/second_56.png" "$work/first_segment.png" null: 2>&1)" != 0 ] ||
  fail "second_56: the same first segment as second 0"

# The host's clock read through faketime at 12:34:56.78 gives the run that
# --time-of-day=12:34:56.78 gives. At 12:00:00.00 a reading with two of its
# fields swapped would pass unseen; here it seeds another run.
printf 'xq' | FAKETIME="@2026-01-01 12:34:56.78" LD_PRELOAD=$faketime_library "$program" \
  --display=offscreen --screenshot="$work/real_clock.png" >/dev/null 2>&1
status=$?
expect_status real_clock 0
printf 'xq' | "$program" --display=offscreen --time-of-day=12:34:56.78 \
  --screenshot="$work/pinned_1234.png" >/dev/null 2>&1
compare -metric AE "$work/pinned_1234.png" "$work/real_clock.png" null: >/dev/null 2>&1 ||
  fail "real_clock: the clock read at 12:34:56.78 does not give the run of --time-of-day=12:34:56.78"
compare -metric AE "$here/golden/first_segment.png" "$work/real_clock.png" null: >/dev/null 2>&1 &&
  fail "real_clock: second 56 draws the first segment of second 0"

# Three B presses: colour 0 shows EGA colour 3 over the whole screen.
run background 'xBbB'
expect_status background 0
[ "$(pixel background 639,0)" = "srgb(0,170,170)" ] || fail "background: not EGA colour 3"
expect_screen background

# A few seconds of the show, speeds and colours changed on the way.
run show "x$(repeat q 40)++F$(repeat q 100)M$(repeat q 200)-f$(repeat q 60)"
expect_status show 0
expect_screen show

# The same keys typed at start by --keys, with runs of polls that find no
# key for the ignored q presses: the same show. Keys typed at start come
# before standard input: B from input after xBb typed is the B of xBbB.
"$program" --display=offscreen --time-of-day=12:00:00 --keys='x~40++F~100M~200-f~60' \
  --screenshot="$work/typed_show.png" </dev/null >/dev/null 2>&1
status=$?
expect_status typed_show 0
compare -metric AE "$here/golden/show.png" "$work/typed_show.png" null: >/dev/null 2>&1 ||
  fail "typed_show: --keys does not give the show of the same keys on standard input"
printf 'B' | "$program" --display=offscreen --time-of-day=12:00:00 --keys=xBb \
  --screenshot="$work/typed_first.png" >/dev/null 2>&1
compare -metric AE "$here/golden/background.png" "$work/typed_first.png" null: >/dev/null 2>&1 ||
  fail "typed_first: keys typed at start do not come before standard input"

# Esc clears the screen and ends the program with status 0.
run escape "x$(repeat q 30)\\033q"
expect_status escape 0
expect_screen escape

# The 256th B press: the error trap writes its message and ends with status 0.
run error_trap "x$(repeat B 256)"
expect_status error_trap 0
tail -c 52 "$work/error_trap.out" | cmp -s - <(printf 'ORBIVANE requires at least an EGA display monitor.\r\n') ||
  fail "error_trap: the message is not the last output"

# adapter_message ADAPTER LAST-OUTPUT: the title's key on a machine with
# that adapter ends with status 0 and the EGA message as the last output;
# with the text on the screen, the screen it ends on is the reference.
adapter_message() {
  local name=adapter_$1 last=$2
  run "$name" x --adapter="$1"
  expect_status "$name" 0
  tail -c "$(printf "$last" | wc -c)" "$work/$name.out" | cmp -s - <(printf "$last") ||
    fail "$name: the last output is not '$last'"
  run "${name}_screen" x --adapter="$1" --text-to-display
  expect_status "${name}_screen" 0
  expect_screen "${name}_screen"
}

# A CGA has no 640x350 mode: the switch to it fails (statement 1091) and the
# trap writes its message in the 40-column grid of the 320x200 mode, where
# the second text starts a row of its own.
adapter_message cga 'ORBIVANE requires at least \r\nan EGA display monitor.\r\n'

# A monochrome adapter has no graphics mode: the switch to 320x200 fails
# (statement 1061) and the message stays on the text screen, which shows
# no colour.
adapter_message mono '\nORBIVANE requires at least an EGA display monitor.\r\n'
[ "$(convert "$work/adapter_mono_screen.png" -colorspace HSL -channel G -separate \
  -format '%[fx:maxima]' info:)" = 0 ] || fail "adapter_mono: colours on a monochrome display"

# A VGA runs the show as the EGA does.
run adapter_vga "x$(repeat q 40)++F$(repeat q 100)M$(repeat q 200)-f$(repeat q 60)" --adapter=vga
expect_status adapter_vga 0
[ "$(compare -metric AE "$work/show.png" "$work/adapter_vga.png" null: 2>&1)" = 0 ] ||
  fail "adapter_vga: another show than the EGA's"

# A process without a screen: the trap's own first statement fails again.
LD_PRELOAD=$faketime_library "$program" --display=none </dev/null >"$work/none.out" 2>&1
status=$?
expect_status none 255
cmp -s "$work/none.out" <(printf '\r\nDevice unavailable in line 1252 of module ORBIVANE at address 0001:04E4\r\n') ||
  fail "none: report was '$(cat -v "$work/none.out")'"

# Chosen automatically with no graphical display and no terminal: the
# program says why on standard error, then runs without a screen.
env -u DISPLAY -u WAYLAND_DISPLAY LD_PRELOAD="$faketime_library" setsid -w "$program" \
  </dev/null >"$work/fallback.out" 2>"$work/fallback.err"
status=$?
expect_status fallback 255
grep -qx "orbivane: no display: DISPLAY/WAYLAND_DISPLAY unset and no terminal" "$work/fallback.err" ||
  fail "fallback: standard error was '$(cat -v "$work/fallback.err")'"
cmp -s "$work/fallback.out" "$work/none.out" || fail "fallback: not the run without a screen"

# The same with a terminal for standard input and output: the report is
# followed by the exit prompt, which discards keys typed ahead and waits for
# one typed after it; a key every half second until the program has ended.
(for _ in $(seq 40); do sleep 0.5; printf q || exit 0; done) |
  script -qfec "$program --display=none" /dev/null >"$work/prompt.out" 2>&1
status=$?
expect_status prompt 255
# The terminal echoes the keys typed before the prompt; no q is in the texts.
tr -d '\rq' <"$work/prompt.out" | tail -n 2 | cmp -s - <(printf '\nHit any key to return to system\n') ||
  fail "prompt: output was '$(cat -v "$work/prompt.out")'"

# Ctrl+C and Ctrl+Break (SIGINT, SIGQUIT) do nothing. SIGTERM while the
# program waits for its next key: the end sequence runs, the screen is
# written, the status is 128 + 15.
mkfifo "$work/keys"
LD_PRELOAD=$faketime_library "$program" --display=offscreen --screenshot="$work/term.png" \
  <"$work/keys" >/dev/null 2>&1 &
pid=$!
started+=("$pid")
exec 3>"$work/keys"
printf 'xqqq' >&3
sleep 0.5
kill -INT "$pid"
kill -QUIT "$pid"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "sigint: the program stopped"
kill -TERM "$pid"
wait "$pid"
status=$?
exec 3>&-
expect_status sigterm 143
[ -s "$work/term.png" ] || fail "sigterm: the last screen was not written"

# A reader of standard output that has gone before the first write: the
# writes are lost, the program runs on to its end and writes its screen.
printf 'xq' | perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV' \
  "$program" --display=offscreen --screenshot="$work/pipe.png" 2>"$work/pipe.err"
status=$?
expect_status "closed pipe" 0
[ -s "$work/pipe.png" ] || fail "closed pipe: the last screen was not written"

# Standard input that cannot be read (a folder) ends the program as its end
# would, but says so and fails.
"$program" --display=offscreen --screenshot="$work/folder.png" </ >/dev/null 2>"$work/folder.err"
status=$?
expect_status "unreadable input" 1
grep -q '^orbivane: cannot read standard input: Is a directory$' "$work/folder.err" ||
  fail "unreadable input: said '$(cat "$work/folder.err")'"
[ -s "$work/folder.png" ] || fail "unreadable input: the last screen was not written"

# The last screen cannot be written at the end (its folder has gone): the
# run fails.
mkdir "$work/gone"
mkfifo "$work/gone-keys"
"$program" --display=offscreen --screenshot="$work/gone/last.png" <"$work/gone-keys" \
  >/dev/null 2>"$work/gone.err" &
pid=$!
started+=("$pid")
exec 4>"$work/gone-keys"
printf 'x' >&4
sleep 0.3
rmdir "$work/gone"
exec 4>&-
wait "$pid"
status=$?
expect_status "screenshot lost" 1
grep -q "^orbivane: cannot write $work/gone/last.png: " "$work/gone.err" ||
  fail "screenshot lost: said '$(cat "$work/gone.err")'"

# The disk fills up while the last screen is written (a limit on the size
# of the files the program may write, the signal it sends ignored): the run
# fails and says why, and the screenshot there from before stays as it was.
cp "$here/golden/first_segment.png" "$work/full.png"
printf '%b' "x$(repeat q 40)++F$(repeat q 100)M$(repeat q 200)" |
  (trap '' XFSZ && ulimit -f 2 && exec "$program" --display=offscreen --screenshot="$work/full.png") \
    >/dev/null 2>"$work/full.err"
status=$?
expect_status "full disk" 1
cmp -s "$here/golden/first_segment.png" "$work/full.png" ||
  fail "full disk: the screenshot there before was not kept"
[ "$(cat "$work/full.err")" = "orbivane: cannot write $work/full.png: File too large" ] ||
  fail "full disk: said '$(cat "$work/full.err")'"
ls "$work"/*.partial-* >/dev/null 2>&1 && fail "full disk: a temporary file was left behind"

# refused NAME MESSAGE OPTION...: the options are a bad option, refused
# before anything is shown, with MESSAGE at the start of the first line.
refused() {
  local name=$1 message=$2
  shift 2
  printf 'xq' | timeout 10 "$program" --display=offscreen "$@" >"$work/refused.out" 2>"$work/refused.err"
  status=$?
  expect_status "$name" 2
  case $(head -n 1 "$work/refused.err") in
    "orbivane: $message"*) ;;
    *) fail "$name: said '$(head -n 1 "$work/refused.err")'" ;;
  esac
  [ ! -s "$work/refused.out" ] || fail "$name: the program ran"
}

# A file that could not be written is refused before the start: a missing
# folder, a folder, a FIFO (which would block the end or be replaced), a
# device.
mkfifo "$work/shot-fifo" "$work/fifo.gif"
mkdir "$work/folder.gif"
ln -s /dev/null "$work/device.gif"
for target in "$work/missing/shot.png" "$work" "$work/shot-fifo" "$work/device.gif"; do
  refused "screenshot $target" "cannot write $target: " --screenshot="$target"
done
for target in "$work/missing/show.gif" "$work/folder.gif" "$work/fifo.gif" "$work/device.gif"; do
  refused "record $target" "cannot record to $target: " --record="$target"
done
[ -p "$work/fifo.gif" ] || fail "record to a FIFO: the FIFO was replaced"

# Two outputs that name one file: by the same name, or as one file by
# another name (a hard link, a symbolic link).
: >"$work/one.gif"
ln "$work/one.gif" "$work/hard.gif"
ln -s "$work/one.gif" "$work/soft.gif"
for pair in "$work/both.gif $work/both.gif" "$work/both.gif $work/./both.gif" \
  "$work/one.gif $work/hard.gif" "$work/soft.gif $work/one.gif"; do
  set -- $pair
  refused "record $1, screenshot $2" "--screenshot and --record name the same file" \
    --record="$1" --screenshot="$2"
done
[ ! -e "$work/both.gif" ] || fail "both outputs on one file: the file was written"

# An argument repeated in a message shows its control characters escaped.
"$program" $'--\e[31m' </dev/null 2>"$work/escape.err"
status=$?
expect_status "escaped argument" 2
grep -q "^orbivane: unknown option '--\\\\x1B\[31m'$" "$work/escape.err" ||
  fail "escaped argument: said '$(head -n 1 "$work/escape.err" | cat -v)'"

# Options that are not understood: one line, where to read more, status 2.
"$program" --display vga </dev/null >"$work/usage.out" 2>"$work/usage.err"
status=$?
expect_status usage 2
printf "orbivane: unknown display 'vga'\nTry 'orbivane --help'.\n" | cmp -s - "$work/usage.err" ||
  fail "usage: not the one-line error and the pointer to --help"
[ ! -s "$work/usage.out" ] || fail "usage: wrote to standard output"

# The offscreen display has no keys of its own to take.
"$program" --display=offscreen --keys-from-display </dev/null >/dev/null 2>"$work/keys.err"
status=$?
expect_status keys_from_offscreen 2
grep -q "^orbivane: --display=offscreen has no keys of its own" "$work/keys.err" ||
  fail "keys_from_offscreen: said '$(cat "$work/keys.err")'"

# --version: the version, then the licence, GNU style.
"$program" --version >"$work/version.out"
status=$?
expect_status version 0
head -n 1 "$work/version.out" | grep -q '^orbivane [0-9]\+\.[0-9]\+\.[0-9]\+$' ||
  fail "version: first line '$(head -n 1 "$work/version.out")'"
grep -q '^License MIT' "$work/version.out" || fail "version: no licence line"

[ "$failures" -eq 0 ] && echo "all end-to-end runs passed"
exit $((failures > 0))
