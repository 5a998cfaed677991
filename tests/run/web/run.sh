#!/usr/bin/env bash
# The page's tests: builds the page (the web preset, into build/web), installs
# playwright-core from package-lock.json, and drives the page in Debian's
# headless Chromium against the native program given as $1.
set -eu
native=$1
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd "$source_dir" && nice cmake --workflow --preset web >"$log" 2>&1) || {
  cat "$log"
  echo "FAIL: the web build"
  exit 1
}
# playwright-core only drives a browser; it never fetches one.
(cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
cd "$here"
ORBIVANE_PAGE="$source_dir/build/web" ORBIVANE_NATIVE="$native" \
  node --test --test-concurrency=1 --test-reporter=tap page.test.mjs
