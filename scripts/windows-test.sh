#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64, packs it as it is handed out
# (scripts/windows-zip.sh), and runs the end-to-end cases under Wine against the
# deskdig.exe unpacked from that zip (each case on its own Xvfb with openbox, in
# a fresh Wine prefix under the build directory). No display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

need_packages "${BUILD_PACKAGES[@]}" g++-mingw-w64-x86-64 wine64 wine zip unzip \
  libgtest-dev libxtst-dev xvfb openbox x11-utils x11-xserver-utils xdotool

jobs=$(nproc)
cmake --preset windows
cmake --build --preset windows -j"$jobs"

# The zip, unpacked where the cases find it: what a user unpacks is what runs.
zip_path=$(scripts/windows-zip.sh build/windows build/windows/dist)
unpacked=$PWD/build/windows/unpacked
rm -rf "$unpacked"
unzip -q "$zip_path" -d "$unpacked"
held=$(cd "$unpacked" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
if [ "$held" != "LICENSE.txt README.txt deskdig.exe " ]; then
  echo "windows-test.sh: $zip_path holds '$held', not exactly deskdig.exe, README.txt and LICENSE.txt" >&2
  exit 1
fi
for text in README.txt LICENSE.txt; do
  if grep -q $'[^\r]$\|^$' "$unpacked/$text"; then
    echo "windows-test.sh: $text in $zip_path has lines that do not end in CRLF" >&2
    exit 1
  fi
done
if grep -q '@VERSION@' "$unpacked/README.txt"; then
  echo "windows-test.sh: README.txt in $zip_path still says @VERSION@" >&2
  exit 1
fi
echo "Unpacked $zip_path: $held"

# The cases live with the Linux program's; point them at the Windows one too.
cmake --preset default -DDESKDIG_WINDOWS_EXE="$unpacked/deskdig.exe"
cmake --build --preset default -j"$jobs" --target e2e_tests
ctest --preset default -L wine
