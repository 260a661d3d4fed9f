#!/usr/bin/env bash
# deskdig.exe --version where the standard output takes nothing (closed, as a
# program started from Explorer has it, or a full disk): the version shows in a
# box, the game's window never opens, Return closes the box and the program
# ends with 0, having written no error. On an Xvfb of its own with openbox
# (Wine's windows get the keyboard focus only under a window manager).
#   version_box.sh PREFIX EXE
set -euo pipefail
prefix=$1
exe=$2
here=$(cd "$(dirname "$0")" && pwd)
run_in_wine=$here/../support/wine/run_in_wine.sh

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  grep -q '^[0-9]' "$work/display" && break
  sleep 0.1
done
grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -1 "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# The program's window would carry the status line as its title.
game_window() { xdotool search --name '^SC=' 2>/dev/null | head -1; }

for redirect in closed full; do
  : >"$work/errors"
  if [ "$redirect" = closed ]; then
    "$run_in_wine" "$prefix" "$exe" --version >&- 2>"$work/errors" &
  else
    "$run_in_wine" "$prefix" "$exe" --version >/dev/full 2>"$work/errors" &
  fi
  program=$!
  pids+=("$program")
  box=$(timeout 30 xdotool search --sync --name '^deskdig$' 2>/dev/null | head -1) ||
    fail "standard output $redirect: no box titled deskdig within 30 s"
  # Long enough for a game to have opened its window.
  sleep 1
  [ -z "$(game_window)" ] || fail "standard output $redirect: the game's window opened"
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers Return
  status=0
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program" 2>/dev/null && fail "standard output $redirect: still running 10 s after Return on the box"
  wait "$program" || status=$?
  [ "$status" -eq 0 ] || fail "standard output $redirect: exit status $status, not 0"
  [ ! -s "$work/errors" ] || fail "standard output $redirect: wrote errors: $(cat "$work/errors")"
  echo "standard output $redirect: the version in a box, closed with Return, exit status 0"
done
