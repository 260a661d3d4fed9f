# Shared by the set-up scripts: install Debian packages that are missing.
# shellcheck shell=bash

# as_root CMD...: run as root, through sudo when we are not root already.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt_root ARGS...: apt-get as root, without questions, waiting for another
# apt that holds the lock.
apt_root() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"
}

# need_packages PKG...: installs the ones not installed yet; skips apt entirely
# when everything is there.
need_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_root update
  apt_root install --no-install-recommends "${missing[@]}"
}

# project_version: the version in the root CMakeLists.txt's project(), the
# project's one version (run from the repository's top).
project_version() {
  sed -nE 's/^project\(deskdig VERSION ([0-9.]+).*/\1/p' CMakeLists.txt
}

BUILD_PACKAGES=(cmake make g++ pkg-config python3 libx11-dev libxext-dev libxrender-dev libxfixes-dev libxdamage-dev libxrandr-dev qt6-base-dev)
