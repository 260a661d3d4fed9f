#!/usr/bin/env bash
# Keeps every CPU of the machine busy while a command runs, to show what turns
# flaky when the tests do not have the machine to themselves:
#
#   scripts/load.sh COMMAND [ARG...]
#
# One busy process per CPU, at normal priority, for as long as COMMAND runs;
# the command's exit status is the script's.
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: scripts/load.sh COMMAND [ARG...]" >&2
  exit 2
fi

burners=()
stop_burners() {
  for pid in "${burners[@]}"; do kill "$pid" 2>/dev/null; done
  wait "${burners[@]}" 2>/dev/null
}
trap stop_burners EXIT

for _ in $(seq "$(nproc)"); do
  # A shell loop that never sleeps: all CPU, no memory, no I/O.
  bash -c 'while :; do :; done' &
  burners+=($!)
done

"$@"
