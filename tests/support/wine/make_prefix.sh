#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows program's end-to-end cases: removed
# and made anew on every run, so nothing of an earlier run (nor the user's own
# ~/.wine) takes part. Needs no X server.
#   make_prefix.sh PREFIX EXE [DPI]
# DPI: the display scaling the prefix's Windows reports (96 is 100%, 144 is 150%).
set -euo pipefail
prefix=$1
exe=$2
dpi=${3:-}
if [ ! -f "$exe" ]; then
  echo "no Windows program at $exe: build it with the windows preset first" >&2
  exit 1
fi
export WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
unset DISPLAY
# A server still up for the old prefix would go on serving it.
if [ -d "$prefix" ]; then wineserver -k 2>/dev/null || true; fi
rm -rf "$prefix"
started=$(date +%s%N)
# Wine's own chatter (a 32-bit helper it cannot find on a 64-bit-only
# install) is no error; the exit status says whether the prefix was made.
wineboot --init 2>/dev/null
if [ -n "$dpi" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
fi
wineserver -w
echo "Wine prefix made in $(( ($(date +%s%N) - started) / 1000000 )) ms: $prefix"
