# Sourced by the scripts that start the program and read its screens back.
#
# wait_for_exit: the exit status of the program whose id is in $program, or
# 124 (and the program ended) when it has not ended within 10 s; empties
# $program. exits_with STATUS: whether it ends with STATUS, saying on
# standard error how it ended otherwise.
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
exits_with() {
  local status=0
  wait_for_exit || status=$?
  [ "$status" -eq "$1" ] || echo "  the program ended with status $status" >&2
  [ "$status" -eq "$1" ]
}

# share NAME #RRGGBB: percent of the pixels of $work/NAME.png that have the
# colour. top_colour NAME [WIDTHxHEIGHT+X+Y]: the colour most pixels of it,
# or of that part of it, have.
share() {
  convert "$work/$1.png" -format %c histogram:info:- |
    awk -v colour="$2" '{ n = $1 + 0; total += n; if (index($0, colour)) hit += n }
                        END { printf "%d", total ? 100 * hit / total : 0 }'
}
top_colour() {
  convert "$work/$1.png" ${2:+-crop "$2" +repage} -format %c histogram:info:- | sort -rn |
    head -1 | grep -o '#[0-9A-F]\{6\}'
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
