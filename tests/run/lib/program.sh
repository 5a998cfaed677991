# Sourced by the scripts that start the program under test in the
# background, its process id in $program.
#
# wait_for_exit: the program's exit status, or 124 when it has not ended
# within 10 s (it is then ended); $program is emptied either way.
wait_for_exit() {
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program" 2>/dev/null; then
    kill "$program"
    wait "$program" 2>/dev/null
    program=
    return 124
  fi
  local status=0
  wait "$program" || status=$?
  program=
  return "$status"
}

# exits_with STATUS: the program ends with STATUS; else says how it ended.
exits_with() {
  local status=0
  wait_for_exit || status=$?
  [ "$status" -eq "$1" ] || echo "  the program ended with status $status" >&2
  [ "$status" -eq "$1" ]
}

# soon TENTHS COMMAND...: COMMAND succeeds within TENTHS tenths of a second.
soon() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
