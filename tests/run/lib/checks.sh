# Sourced by the test scripts that report a line a check.
#
# check NAME COMMAND...: runs the command and prints "ok - NAME" or
# "not ok - NAME", counting each in $passed and $failed. checks_summary
# prints the counts and fails when any check did.
passed=0
failed=0

check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok - $name"
    passed=$((passed + 1))
  else
    echo "not ok - $name"
    failed=$((failed + 1))
  fi
}

checks_summary() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
