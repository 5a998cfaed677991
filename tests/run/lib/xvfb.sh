# Sourced by the scripts that need an X server of their own.
#
# start_xvfb FOLDER SCREEN-ARGS...: starts Xvfb on a free display with the
# given screen arguments (e.g. -screen 0 1280x1024x24), keeping its display
# number and log in FOLDER. Once the server accepts clients it sets $server
# to its process id and exports DISPLAY for it, so that the caller's
# clean-up can end it. A server that does not start ends the script with
# status 1 and the server's log on standard error.
start_xvfb() {
  local folder=$1
  shift
  Xvfb -displayfd 3 "$@" -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
  server=$!
  # The number is whole once its line ends: read fails until then, so a
  # server caught half-way through writing "12" is not taken for display 1.
  local number=
  for _ in $(seq 100); do
    IFS= read -r number <"$folder/display" && break
    number=
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$number" ]; then
    echo "cannot start Xvfb:" >&2
    cat "$folder/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY
}

# x_scratch: sets $work to a new folder, removed at exit (kept with KEEP=1,
# and said so on standard error), and at exit ends the processes whose ids
# are in $program and $manager, then the server in $server; all three
# start empty.
x_scratch() {
  work=$(mktemp -d)
  server=
  program=
  manager=
  trap x_scratch_cleanup EXIT
}
x_scratch_cleanup() {
  local pid
  for pid in "$program" "$manager" "$server"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  wait 2>/dev/null || true
  if [ -n "${KEEP:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}

# x_scratch_tmux NAME: x_scratch, and a tmux server of its own named after
# NAME and this shell, which tm runs commands of and the exit ends first.
x_scratch_tmux() {
  x_scratch
  socket="$1-$$"
  tm() { tmux -L "$socket" "$@"; }
  trap 'tm kill-server 2>/dev/null; x_scratch_cleanup' EXIT
}
