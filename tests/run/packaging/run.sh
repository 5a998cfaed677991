#!/usr/bin/env bash
# The program as a user installs it: the Debian package built with cpack and
# checked by lintian, the program run from the unpacked package, the desktop
# entry, metainfo and manual page checked by their validators, the manual
# page against --help and the README, the files `cmake --install` puts in a
# DESTDIR, a start through the desktop entry's command line with standard
# input from /dev/null under Xvfb, its window of the class the entry names;
# and the package built again from two new build folders, the same byte for
# byte.
#
# usage: run.sh BUILD-DIR SOURCE-DIR   (KEEP=1 keeps the work folder)
set -u
. "$(dirname "$0")/../lib/xvfb.sh"
. "$(dirname "$0")/../lib/checks.sh"
. "$(dirname "$0")/../lib/program.sh"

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
check "libchafa is recommended, not needed" \
  eval '[[ "$(field Depends)" != *libchafa* && "$(field Recommends)" == *libchafa0* ]]'
check "it recommends the window decorations of Wayland" \
  eval '[[ "$(field Recommends)" == *libdecor-0-plugin-1-cairo* ]]'
lintian --pedantic --fail-on error,warning,info,pedantic "$deb" >"$work/lintian.log" 2>&1
check "lintian --pedantic reports nothing" test $? -eq 0 || cat "$work/lintian.log" >&2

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
screensaver_entry=$work/unpacked/usr/share/applications/screensavers/orbivane.desktop
screensaver_settings=$work/unpacked/usr/share/xscreensaver/config/orbivane.xml
metainfo=$(ls "$work"/unpacked/usr/share/metainfo/*.metainfo.xml)
desktop-file-validate "$desktop_entry" >"$work/desktop.log" 2>&1
check "desktop-file-validate finds nothing" empty "$work/desktop.log"
# A screensaver's category is reserved to the screensaver lists, which is
# all the hint says.
desktop-file-validate --no-hints "$screensaver_entry" >"$work/screensaver-entry.log" 2>&1
check "desktop-file-validate finds nothing in the screensaver entry" \
  empty "$work/screensaver-entry.log"
check "the screensaver entry draws into the root window" \
  grep -qx 'Exec=/usr/games/orbivane --root' "$screensaver_entry"
xmllint --noout "$screensaver_settings" >"$work/settings.log" 2>&1
check "xscreensaver's settings file is well-formed XML" empty "$work/settings.log"
# Every argument the settings dialog may put on the command line, at once.
settings_arguments() {
  xmllint --xpath '//@arg | //@arg-set' "$screensaver_settings" | sed 's/^ *arg\(-set\)\?="\(.*\)"$/\2/'
}
check "the settings give the command line --root" \
  test "$(xmllint --xpath 'string(//command/@arg)' "$screensaver_settings")" = --root
takes_arguments() { "$work/unpacked/usr/games/orbivane" "$@" --version >/dev/null; }
mapfile -t arguments < <(settings_arguments)
check "the program takes every argument the settings give (${#arguments[@]})" \
  takes_arguments "${arguments[@]}"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1
check "appstreamcli validate passes" test $? -eq 0 || cat "$work/appstream.log" >&2
LC_ALL=C.UTF-8 man --warnings -l "$work/unpacked/usr/share/man/man6/orbivane.6.gz" \
  2>"$work/man.log" >"$work/man.txt"
check "man --warnings reports nothing" empty "$work/man.log"

# Every option --help or the README names, and every exit status of the
# README, is an entry of the manual page.
man_entry() { grep -qE "^ {7}$1( |=|\$)" "$work/man.txt"; }
"$work/unpacked/usr/games/orbivane" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u >"$work/help-options"
check "--help names options" test -s "$work/help-options"
while read -r option; do
  check "the manual page has an entry for $option of --help" \
    man_entry "(-[a-z], )?$option"
done <"$work/help-options"
grep -E '^\| `--' "$source/README.md" | cut -d'|' -f2 | grep -oE -- '--[a-z][a-z-]*' | sort -u \
  >"$work/readme-options"
check "the README's options table names options" test -s "$work/readme-options"
while read -r option; do
  check "the manual page has an entry for $option of the README" man_entry "(-[a-z], )?$option"
done <"$work/readme-options"
sed -n '/^| status | when |$/,/^$/p' "$source/README.md" | tail -n +3 | cut -d'|' -f2 |
  sed 's/^ *//; s/ *$//' | grep . >"$work/readme-statuses"
check "the README's exit status table names statuses" test -s "$work/readme-statuses"
while read -r status; do
  check "the manual page has an entry for exit status $status" man_entry "${status//+/\\+}"
done <"$work/readme-statuses"

# Every date the package records is the newest changelog entry's.
newest=$(grep -m1 '^ -- ' "$source/packaging/changelog.in" | sed 's/^ -- .*>  //')
day=$(date --utc --date="$newest" +%Y-%m-%d)
check "the manual page is dated by the changelog" \
  eval 'zcat "$work/unpacked/usr/share/man/man6/orbivane.6.gz" | head -1 | grep -q " $day "'
check "the metainfo's release is dated by the changelog" grep -q "date=\"$day\"" "$metainfo"
dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{ print $4, $5 }' | sort -u \
  >"$work/file-dates"
check "every file in the package is dated by the changelog" \
  test "$(cat "$work/file-dates")" = "$(date --utc --date="$newest" '+%F %T')"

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
  check "the help screen is shown in the window" test "$(share help '#0000AA')" -ge 60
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
  check "Esc ends it with status 0" exits_with 0
fi


# --- The same package from two new build folders ------------------------------
# Built one after the other as a packager would: optimised, with the debug
# information that the package strips (and that names the build folder
# unless the build keeps it out), the program alone, no sanitizers (they
# write the build folder into the program), and without SOURCE_DATE_EPOCH.
# diffoscope says what differs.
build_package() {
  env -u SOURCE_DATE_EPOCH cmake -S "$source" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORBIVANE_TESTS=OFF -DORBIVANE_BENCH=OFF >"$1.log" 2>&1 &&
    env -u SOURCE_DATE_EPOCH cmake --build "$1" --target package -j 4 >>"$1.log" 2>&1 ||
    { tail -20 "$1.log" >&2; false; }
}
same_bytes() {
  cmp -s "$1" "$2" || { timeout 120 diffoscope --text - "$1" "$2" 2>&1 | head -100 >&2; false; }
}
if check "the package builds in a new build folder" build_package "$work/first" &&
  check "and in a second one" build_package "$work/second"; then
  check "the two packages are the same, byte for byte" \
    same_bytes "$work"/first/orbivane_*.deb "$work"/second/orbivane_*.deb
fi

checks_summary
