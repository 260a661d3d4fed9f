#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test. Tests that need an
# X server start their own Xvfb; no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

# weston and xwayland let one test meet a real XWayland, which refuses to read the
# screen; picom and xcompmgr are the compositors the overlay is tested under.
need_packages "${BUILD_PACKAGES[@]}" libgtest-dev libxtst-dev xvfb xauth openbox x11-utils x11-xserver-utils xdotool \
  weston xwayland picom xcompmgr strace
# The Wayland back end's build and its compositors (headless sway, weston).
./scripts/wayland-packages.sh

jobs=$(nproc)
cmake --preset default
cmake --build --preset default -j"$jobs"
# The Wine cases run below, once the Windows program is built.
ctest --preset default -LE wine -j"$jobs"

# The game rules once more under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake --preset asan
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

# The Windows program, cross-built with mingw-w64, through the same end-to-end
# cases under Wine.
./scripts/windows-test.sh

# The Debian package, built the Debian way and checked by lintian; then installed
# into this machine, played under Xvfb and purged again (the script says why
# that is fine on CI's disposable machines).
./scripts/package.sh deb
./scripts/package-test.sh
