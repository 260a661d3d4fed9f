#!/usr/bin/env bash
# Takes docs/screenshot.png: deskdig on a small desktop of its own (Xvfb with
# openbox, a wallpaper colour and two xterms), after a walk, a jump and two
# holes. Needs no display of yours.
#
#   scripts/screenshot.sh [path/to/deskdig]
#
# Without a path it takes build/release/deskdig or build/default/deskdig, and
# builds the release one when neither exists.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

need_packages xvfb openbox xterm xdotool x11-apps x11-utils x11-xserver-utils netpbm

program=${1:-}
if [ -z "$program" ]; then
  for candidate in build/release/deskdig build/default/deskdig; do
    if [ -x "$candidate" ]; then program=$candidate; break; fi
  done
fi
if [ -z "$program" ]; then
  need_packages "${BUILD_PACKAGES[@]}"
  cmake --preset release >/dev/null
  cmake --build --preset release -j"$(nproc)"
  program=build/release/deskdig
fi
program=$(realpath "$program")

work=$(mktemp -d /tmp/deskdig-screenshot-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# until SECONDS CMD...: runs CMD until it succeeds, for at most SECONDS.
until_ok() {
  local deadline=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then echo "gave up waiting for: $*" >&2; return 1; fi
    sleep 0.05
  done
}

# Xvfb picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 800x500x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
until_ok 10 grep -q . "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
unset XAUTHORITY

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
until_ok 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
# After the window manager, which may set the root itself.
xsetroot -solid '#3a6ea5'

# A panel across the top, as many desktops have: the figure starts below it.
xterm -geometry 132x1+0+0 -bg '#303030' -fg '#e0e0e0' -T 'panel' \
  -e sh -c 'printf " Activities        Sat 12 Dec  18:20"; exec sleep 600' \
  2>"$work/xterm0.log" &
pids+=($!)
# Two terminals for the figure to stand on, walk over and dig into.
xterm -geometry 70x14+260+190 -bg '#f0f0e8' -fg '#202020' -T 'notes' \
  -e sh -c 'printf "deskdig\n\nThe desktop is the level: every pixel that is not\nthe wallpaper colour is solid ground.\n"; exec sleep 600' \
  2>"$work/xterm1.log" &
pids+=($!)
xterm -geometry 40x8+40+330 -bg '#202020' -fg '#c0ffc0' -T 'shell' \
  -e sh -c 'printf "$ ls\nassets  docs  platform  tests\n$ "; exec sleep 600' \
  2>"$work/xterm2.log" &
pids+=($!)
until_ok 10 xdotool search --onlyvisible --name '^panel$'
until_ok 10 xdotool search --onlyvisible --name '^notes$'
until_ok 10 xdotool search --onlyvisible --name '^shell$'
# The terminals draw their text once mapped; give them the moment it takes
# before the game takes its snapshot.
sleep 0.5

"$program" >"$work/deskdig.log" 2>&1 &
game=$!
pids+=($game)
until_ok 10 xdotool search --onlyvisible --name '^SC=[0-9]+ R=[0-9]+$'

# What follows is play, timed in ticks of 32 ms: the figure falls from the top
# centre (below the panel) onto the notes terminal's title bar, walks right,
# jumps and digs.
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
sleep 2.5          # the fall
hold Right 0.6     # about 18 steps
sleep 0.2
hold Up 0.1        # one jump
sleep 0.8
hold z 0.1         # a hole down-left
sleep 0.15
hold Right 0.35
sleep 0.1
xdotool keydown x  # a hole down-right, taken while its debris flies
sleep 0.08

mkdir -p docs
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >docs/screenshot.png
xdotool keyup x
echo "wrote docs/screenshot.png"

xdotool key Escape
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.05; done
