#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 and runs the end-to-end cases
# against it under Wine (each case on its own Xvfb with openbox, in a fresh Wine
# prefix under the build directory). No display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

need_packages "${BUILD_PACKAGES[@]}" python3 g++-mingw-w64-x86-64 wine64 wine \
  libgtest-dev libxtst-dev xvfb openbox x11-utils x11-xserver-utils xdotool

jobs=$(nproc)
cmake --preset windows
cmake --build --preset windows -j"$jobs"

# The cases live with the Linux program's; point them at the Windows one too.
cmake --preset default -DDESKDIG_WINDOWS_EXE="$PWD/build/windows/deskdig.exe"
cmake --build --preset default -j"$jobs" --target e2e_tests
ctest --preset default -L wine
