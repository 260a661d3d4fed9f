#!/usr/bin/env bash
# Builds deskdig and plays it on the current desktop: the Wayland session
# ($WAYLAND_DISPLAY) where one runs, else the X display ($DISPLAY).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

need_packages "${BUILD_PACKAGES[@]}"
if [ -n "${WAYLAND_DISPLAY:-}" ]; then need_packages pkg-config libwayland-dev wayland-protocols qt6-wayland; fi
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec ./build/release/deskdig "$@"
