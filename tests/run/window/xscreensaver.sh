#!/usr/bin/env bash
# orbivane as Debian's xscreensaver runs it: a ~/.xscreensaver in a HOME of
# its own lists only orbivane; xscreensaver-command -activate blanks the
# screen and starts it in the screensaver's window, -deactivate ends it.
# xscreensaver launches no screensaver for root, so as root the host runs
# as the user nobody.
#
# usage: xscreensaver.sh ORBIVANE   (KEEP=1 keeps the screenshot and logs)
set -u
. "$(dirname "$0")/../lib/xvfb.sh"
. "$(dirname "$0")/../lib/checks.sh"
. "$(dirname "$0")/../lib/program.sh"

x_scratch
chmod 755 "$work"
# A copy the host's user can reach, wherever the build is.
orbivane=$work/orbivane
cp "$1" "$orbivane"
start_xvfb "$work" -screen 0 1280x1024x24
unset XSCREENSAVER_WINDOW

home=$work/home
mkdir "$home"
cat >"$home/.xscreensaver" <<EOT
mode: one
selected: 0
lock: False
splash: False
fade: False
unfade: False
timeout: 0:30:00
programs: $orbivane --root \\n
EOT
if [ "$(id -u)" -eq 0 ]; then chown -R nobody:nogroup "$home"; fi
as_host() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- \
      env DISPLAY="$DISPLAY" HOME="$home" PATH=/usr/bin:/bin "$@"
  else
    HOME=$home "$@"
  fi
}

# The processes started under pid, all generations.
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    echo "$child"
    descendants "$child"
  done
}
# The pid of the orbivane the host started, if it runs.
screensaver_pid() {
  local pid
  for pid in $(descendants "$manager"); do
    [ "$(ps -o comm= -p "$pid")" = orbivane ] && echo "$pid"
  done
}
screensaver_runs() { [ -n "$(screensaver_pid)" ]; }
screensaver_gone() { [ -z "$(screensaver_pid)" ]; }
host_answers() { as_host xscreensaver-command -time >/dev/null 2>&1; }
# Percent of the screen in the sixteen colours of the show other than black.
show_colours() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -format %c histogram:info:- |
    awk 'BEGIN { split("0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA 555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF", ega) }
         { n = $1 + 0; total += n; for (i in ega) if (index($0, "#" ega[i])) hit += n }
         END { printf "%.1f", total ? 100 * hit / total : 0 }'
}
shows_the_show() { awk -v share="$(show_colours)" 'BEGIN { exit !(share >= 1) }'; }

as_host xscreensaver -no-splash -verbose >"$work/xscreensaver.log" 2>&1 &
manager=$!
check "xscreensaver runs" soon 50 host_answers
as_host xscreensaver-command -activate >/dev/null 2>&1
check "xscreensaver-command -activate starts orbivane" soon 50 screensaver_runs
check "the screen shows the show" soon 30 shows_the_show
as_host xscreensaver-command -deactivate >/dev/null 2>&1
check "xscreensaver-command -deactivate ends orbivane" soon 50 screensaver_gone
# orbivane's own messages, or the host's word of how it ended.
check "nothing went wrong on the way" \
  test -z "$(grep -i -e 'orbivane:' -e 'orbivane.*\(exited\|crash\|abnormal\|error\)' "$work/xscreensaver.log")"

checks_summary
