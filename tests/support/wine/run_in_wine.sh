#!/usr/bin/env bash
# Runs the Windows program under Wine in the test prefix, as the program under
# test: the end-to-end cases take "run_in_wine.sh PREFIX EXE" as its command.
# Further words are the program's arguments. exec keeps one process, whose exit
# status is the program's.
set -eu
export WINEPREFIX=$1 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
shift
exec wine "$@"
