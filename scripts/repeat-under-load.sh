#!/usr/bin/env bash
# Runs a set of tests N times in a row with every CPU kept busy
# (scripts/load.sh), and says per test how many runs failed:
#
#   scripts/repeat-under-load.sh N BUILD_DIR CTEST_ARGS...
#   e.g. scripts/repeat-under-load.sh 20 build/default -L e2e
#
# Exit status 1 when any run of any test failed.
set -uo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: scripts/repeat-under-load.sh N BUILD_DIR CTEST_ARGS..." >&2
  exit 2
fi
runs=$1 build=$2
shift 2

# Each run's output; kept when a test failed, so that the failure can be read.
log=$(mktemp -d /tmp/deskdig-load-XXXXXX)

repeat() {
  for i in $(seq "$runs"); do
    ctest --test-dir "$build" "$@" -j1 --output-on-failure >"$log/run$i.txt" 2>&1
    echo "run $i of $runs: $(grep -E 'tests passed|tests failed' "$log/run$i.txt")"
    grep -E '^[[:space:]]+[0-9]+ - .* \([^)]+\)$' "$log/run$i.txt" | grep -v '(Skipped)$' || true
  done
}
# load.sh runs the repeats in a child bash, which takes the function and the
# names it uses from the environment.
export -f repeat
export runs build log
scripts/load.sh bash -c 'repeat "$@"' repeat "$@"

# ctest's closing list: "<TAB>193 - Name (Failed)", one line per test that did
# not pass, whatever the way (Failed, Timeout, SEGFAULT, Exception, ...); a
# skipped test says (Skipped) there too and is not a failure.
failed=$(cat "$log"/run*.txt | grep -E '^[[:space:]]+[0-9]+ - .* \([^)]+\)$' | grep -v '(Skipped)$' |
  sed -E 's/^[[:space:]]+[0-9]+ - //' | sort | uniq -c)
if [ -z "$failed" ]; then
  rm -rf "$log"
  echo "every test passed in all $runs runs"
  exit 0
fi
echo "failed runs per test:"
echo "$failed"
echo "each run's output: $log/run*.txt"
exit 1
