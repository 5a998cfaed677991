#!/usr/bin/env bash
# The program as a user installs it: the Debian package built with cpack and
# checked by lintian, the program run from the unpacked package, the desktop
# entry, metainfo and manual page checked by their validators, the files
# `cmake --install` puts in a DESTDIR, and a start through the desktop
# entry's command line with standard input from /dev/null under Xvfb, its
# window of the class the entry names.
#
# usage: run.sh BUILD-DIR SOURCE-DIR   (KEEP=1 keeps the work folder)
set -u
. "$(dirname "$0")/../lib/xvfb.sh"
. "$(dirname "$0")/../lib/checks.sh"

build=$(realpath "$1")
source=$(realpath "$2")
here=$source/tests/run/packaging
x_scratch

same_file_list() { diff -u "$1" "$2" >&2; }
empty() { [ ! -s "$1" ] || { cat "$1" >&2; false; }; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
field() { dpkg-deb -f "$deb" "$1"; }

# --- The Debian package ----------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1
deb=$work/package/orbivane_$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' \
  "$build/CPackConfig.cmake")_amd64.deb
check "cpack builds orbivane_VERSION_amd64.deb" test -s "$deb" || cat "$work/cpack.log" >&2
check "the package is of the games section" test "$(field Section)" = games
check "its dependencies come from dpkg-shlibdeps" eval '[[ "$(field Depends)" == *libsdl2-2.0-0* ]]'
check "FFmpeg is recommended, not needed" \
  eval '[[ "$(field Depends)" != *libav* && "$(field Recommends)" == *libavcodec*libavformat* ]]'
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
check "lintian reports no errors and no warnings" test $? -eq 0 || cat "$work/lintian.log" >&2

dpkg-deb -x "$deb" "$work/unpacked"
printf 'xq' | "$work/unpacked/usr/games/orbivane" --display=offscreen --time-of-day=12:00:00 \
  --screenshot="$work/unpacked.png" >/dev/null 2>&1
check "the unpacked program runs a scripted offscreen run" test $? -eq 0
check "its screenshot is the reference run's" \
  same_picture "$source/tests/run/e2e/golden/first_segment.png" "$work/unpacked.png"

icon_is_drawn() {
  local icon=$work/unpacked/usr/share/icons/hicolor/$1x$1/apps/orbivane.png
  [ "$(identify -format %wx%h "$icon")" = "$1x$1" ] &&
    [ "$(identify -format %k "$icon")" -ge 8 ]
}
for size in 48 64 128 256; do
  check "the $size-pixel icon is a picture of the show" icon_is_drawn "$size"
done

check "the AppStream screenshot is the window's 4:3 picture" \
  test "$(identify -format %wx%h "$build/packaging/pictures/screenshot.png")" = 640x480

desktop_entry=$(ls "$work"/unpacked/usr/share/applications/*.desktop)
metainfo=$(ls "$work"/unpacked/usr/share/metainfo/*.metainfo.xml)
desktop-file-validate "$desktop_entry" >"$work/desktop.log" 2>&1
check "desktop-file-validate finds nothing" empty "$work/desktop.log"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1
check "appstreamcli validate passes" test $? -eq 0 || cat "$work/appstream.log" >&2
LC_ALL=C.UTF-8 man --warnings -l "$work/unpacked/usr/share/man/man6/orbivane.6.gz" \
  2>"$work/man.log" >"$work/man.txt"
check "man --warnings reports nothing" empty "$work/man.log"
check "the manual page documents --keys-from-display" grep -q -- '--keys-from-display' "$work/man.txt"

# --- cmake --install --------------------------------------------------------
DESTDIR=$work/destdir cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1
(cd "$work/destdir" && find . ! -type d | sort) >"$work/installed.txt"
check "cmake --install puts exactly the expected files" \
  same_file_list "$here/installed-files.txt" "$work/installed.txt"

# --- The desktop entry's command line under Xvfb ------------------------------
start_xvfb "$work" -screen 0 1280x1024x24
export SDL_VIDEODRIVER=x11
# For a sanitizer build of the program.
export LSAN_OPTIONS="suppressions=$source/tests/run/window/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The entry's command, with the installed program's path under the DESTDIR.
command_line=$(sed -n 's/^Exec=//p' "$work/destdir/usr/share/applications/"*.desktop)
read -r -a words <<<"$command_line"
check "the entry starts the installed program" test "${words[0]}" = /usr/games/orbivane
words[0]=$work/destdir${words[0]}
"${words[@]}" </dev/null >"$work/entry.out" 2>"$work/entry.err" &
program=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^ORBIVANE$' | head -1)
check "the window opens" test -n "$window"
if [ -n "$window" ]; then
  timeout 5 xdotool windowfocus --sync "$window"
  sleep 1
  import -window "$window" "$work/help.png"
  blue=$(convert "$work/help.png" -format %c histogram:info:- |
    awk '{ n = $1 + 0; total += n; if (index($0, "#0000AA")) hit += n }
         END { printf "%d", total ? 100 * hit / total : 0 }')
  check "the help screen is shown in the window" test "$blue" -ge 60
  check "the help text is not written to standard output" empty "$work/entry.out"
  check "it waits for a key" kill -0 "$program"
  check "the window has the program's icon" \
    eval 'xprop -id "$window" _NET_WM_ICON | grep -q "Icon (64 x 64)"'
  # WM_CLASS(STRING) = "instance", "class": docks match the class.
  window_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p')
  entry_class=$(sed -n 's/^StartupWMClass=//p' "$work/destdir/usr/share/applications/"*.desktop)
  check "the entry's StartupWMClass is the window's class ('$window_class')" \
    test -n "$entry_class" -a "$entry_class" = "$window_class"
  # The first Esc leaves the help screen, as any key does; the second ends.
  xdotool key Escape
  sleep 0.5
  xdotool key Escape
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  status=0
  if kill -0 "$program" 2>/dev/null; then
    kill "$program"
    status=124
  fi
  wait "$program" || status=$?
  program=
  check "Esc ends it with status 0" test "$status" -eq 0
fi

checks_summary
