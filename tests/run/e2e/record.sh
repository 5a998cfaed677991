#!/usr/bin/env bash
# Recordings of scripted offscreen runs, read back with ffprobe and
# ImageMagick: the frames and their delays against the program time of the
# run, the last frame against the screenshot of the same run, the same file
# from the same keys, and a file that cannot be written.
set -u
program=$1
. "$(dirname "$0")/offscreen.sh"

repeat() { local i; for ((i = 0; i < $2; i++)); do printf '%s' "$1"; done; }

# record NAME KEYS OPTION...: the program with KEYS on standard input,
# recording to $work/NAME.gif (NAME.mp4 for video…) and writing its last
# screen to $work/NAME.png.
record() {
  local name=$1 keys=$2
  shift 2
  local file=$work/$name.gif
  case $name in video*) file=$work/$name.mp4 ;; esac
  printf '%b' "$keys" | LD_PRELOAD=$faketime_library "$program" --display=offscreen \
    --record="$file" --screenshot="$work/$name.png" "$@" >/dev/null 2>"$work/$name.err"
  status=$?
  [ "$status" -eq 0 ] || fail "$name: exit status $status: $(cat "$work/$name.err")"
}

# The frames of a GIF as ImageMagick composes them, the last one in NAME-last.png.
last_frame() {
  convert "$work/$1.gif" -coalesce "$work/$1-frame-%04d.png" &&
    cp "$(ls "$work/$1"-frame-*.png | tail -n 1)" "$work/$1-last.png"
}

same_pixels() {
  local differing
  differing=$(compare -metric AE "$work/$1" "$work/$2" null: 2>&1)
  [ "$differing" = "0" ] || fail "$1 and $2: $differing pixels differ"
}

# 500 frames of the show at the start speed, each 333 µs of drawing and 500
# counts of 7 µs: 1.9165 s of program time. Frames are taken every 20 ms
# from 0 while the show runs (96 of them), and the last screen is one more.
record show "x$(repeat q 500)" --shape=4:3
delays=$(identify -format '%T\n' "$work/show.gif" | awk '{ sum += $1 } END { print sum }')
images=$(identify "$work/show.gif" | wc -l)
decoded=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
  -of default=noprint_wrappers=1:nokey=1 "$work/show.gif")
[ "$delays" = "194" ] || fail "show: the delays add up to $delays hundredths, not 194"
[ "$images" -le 97 ] && [ "$images" -ge 90 ] || fail "show: $images frames, expected 90 to 97"
[ "$decoded" = "$images" ] || fail "show: ffprobe decodes $decoded frames, ImageMagick $images"
[ "$(identify -format '%Wx%H\n' "$work/show.gif" | sort -u)" = "640x480" ] ||
  fail "show: frames are not all 640x480"
last_frame show && same_pixels show-last.png show.png

# The same keys and the same clock give the same file.
record again "x$(repeat q 500)" --shape=4:3
cmp -s "$work/show.gif" "$work/again.gif" || fail "again: two runs gave different files"

# The screen's own shape on request; screenshots keep it by default.
record native "x$(repeat q 200)++M$(repeat q 100)" --shape=native
[ "$(identify -format '%wx%h' "$work/native.png")" = "640x350" ] || fail "native: screenshot size"
last_frame native && same_pixels native-last.png native.png
record default "xq"
[ "$(identify -format '%wx%h' "$work/default.png")" = "640x350" ] ||
  fail "default: the screenshot is not at the screen's own size"
[ "$(identify -format '%Wx%H\n' "$work/default.gif" | head -n 1)" = "640x480" ] ||
  fail "default: the recording is not in the monitor's shape"

# A background change and the error trap's message, written in glyphs.
record trap "xBB$(repeat q 20)$(repeat B 254)" --shape=4:3
last_frame trap && same_pixels trap-last.png trap.png
[ "$(convert "$work/trap-frame-0000.png" -format '%[pixel:p{0,0}]' info:)" = "srgb(0,0,170)" ] ||
  fail "trap: the first frame's background is not EGA colour 1"

# The video: H.264 in MP4, every pixel a block of 2 × 2, one frame a step
# (501 frames of the show, M and the 500 q, make 97 steps and the last).
# It is not lossless, but the pixels of the lines keep their colours: fewer
# than one in twenty of them is off by a fifth of the colour range.
record video "xM$(repeat q 500)" --shape=4:3
probe=$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,pix_fmt,width,height,nb_frames \
  -of default=noprint_wrappers=1 "$work/video.mp4" | sort | tr '\n' ' ')
[ "$probe" = "codec_name=h264 height=960 nb_frames=98 pix_fmt=yuv420p width=1280 " ] ||
  fail "video: $probe"
ffmpeg -v error -sseof -0.05 -i "$work/video.mp4" -frames:v 1 -update 1 "$work/video-last.png"
convert "$work/video.png" -filter point -resize 200% "$work/video-doubled.png"
lines=$(convert "$work/video-doubled.png" -fill black -opaque '#000000' -fill white +opaque black \
  -format '%[fx:int(mean * w * h + 0.5)]' info:)
off=$(compare -fuzz 20% -metric AE "$work/video-doubled.png" "$work/video-last.png" null: 2>&1)
[ "$lines" -gt 10000 ] && [ "$((off * 20))" -lt "$lines" ] ||
  fail "video: $off of $lines line pixels lost their colour"
record video-again "xM$(repeat q 500)" --shape=4:3
cmp -s "$work/video.mp4" "$work/video-again.mp4" || fail "video-again: two runs gave different files"
# FFmpeg's libraries are opened by an MP4 recording alone: a run without one
# never maps them.
ldd "$program" | grep -q 'libav\(codec\|format\|util\)' && fail "the program is linked against FFmpeg"

# A length of program time: 500 steps of 20 ms make 10 s, and the run,
# whose keys would go on for ever, ends by itself with status 0 (in a few
# seconds; 124 from the timeout if it does not).
{ printf x; yes q; } | timeout 60 "$program" --display=offscreen --time-of-day=12:00:00 \
  --record="$work/ten.gif" --record-seconds=10 >/dev/null 2>"$work/ten.err"
status=${PIPESTATUS[1]}
[ "$status" -eq 0 ] || fail "ten: exit status $status: $(cat "$work/ten.err")"
delays=$(identify -format '%T\n' "$work/ten.gif" | awk '{ sum += $1 } END { print sum }')
[ "$delays" -ge 998 ] && [ "$delays" -le 1002 ] ||
  fail "ten: the delays add up to $delays hundredths, not 1000 give or take a frame"

# A file that cannot be finished (the disk fills up: a limit on the size of
# the files the program writes, with the signal it sends ignored): status 1,
# the reason once the display has been given back, nothing left behind.
printf '%b' "x$(repeat q 500)" |
  (trap '' XFSZ && ulimit -f 20 && exec "$program" --display=offscreen --record="$work/full.gif") \
    >/dev/null 2>"$work/full.err"
status=$?
[ "$status" -eq 1 ] || fail "full: exit status $status, expected 1"
case $(cat "$work/full.err") in
  "orbivane: cannot record to $work/full.gif: "*) ;;
  *) fail "full: message was '$(cat "$work/full.err")'" ;;
esac
ls "$work"/full.gif* >/dev/null 2>&1 && fail "full: a file was left behind"

[ "$failures" -eq 0 ] && echo "all recording runs passed"
exit $((failures > 0))
