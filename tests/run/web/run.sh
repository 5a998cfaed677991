#!/usr/bin/env bash
# The page's tests: builds the page (the web preset, into OUT-DIR/page),
# installs playwright-core from package-lock.json beside copies of the tests
# in OUT-DIR/node, and drives the page in Debian's headless Chromium against
# the native program. Nothing is written into the source tree.
#
# usage: run.sh NATIVE-PROGRAM OUT-DIR
set -eu
native=$(realpath "$1")
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)

log="$out/web-build.log"
{ cd "$source_dir" && nice cmake --preset web -B "$out/page" && nice cmake --build "$out/page" -j4; } \
  >"$log" 2>&1 || {
  cat "$log"
  echo "FAIL: the web build"
  exit 1
}
node_dir="$out/node"
mkdir -p "$node_dir"
cp "$here"/package.json "$here"/package-lock.json "$here"/*.mjs "$node_dir"
cd "$node_dir"
# playwright-core only drives a browser; it never fetches one.
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
ORBIVANE_PAGE="$out/page" ORBIVANE_NATIVE="$native" \
  node --test --test-concurrency=1 --test-reporter=tap .
