# Sourced by the offscreen runs: a work folder removed on exit, the clock
# pinned to second 0 of a minute by libfaketime, and a count of failures.
# Programs started in the background go into started, and whatever of
# them still runs at exit, however the script ends, is ended.
work=$(mktemp -d)
started=()
end_started() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap 'end_started; rm -rf "$work"' EXIT
failures=0

# The sanitizer runtime does not mind coming after the clock library.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0
export FAKETIME="@2026-01-01 12:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1
faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
[ -n "$faketime_library" ] || { echo "libfaketime is missing (Debian package faketime)"; exit 1; }

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
