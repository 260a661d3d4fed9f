#!/usr/bin/env bash
# Builds deskdig and plays it on the current X display ($DISPLAY).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

need_packages "${BUILD_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec ./build/release/deskdig "$@"
