#!/usr/bin/env bash
# Builds what users install, into dist/:
#   deskdig_VERSION_ARCH.deb               the Debian way, from a clean copy of the tree
#                                          (debian/), checked by lintian
#   deskdig-VERSION-windows-x64.zip        the Windows program with its README and licence
#
#   scripts/package.sh            both
#   scripts/package.sh deb|zip    one of them
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

what=${1:-all}
case "$what" in
  all | deb | zip) ;;
  *) echo "usage: scripts/package.sh [deb|zip]" >&2; exit 2 ;;
esac
mkdir -p dist

# The version lives in CMake's project(); the package's changelog must carry it.
version=$(project_version)
[ -n "$version" ] || { echo "package.sh: no version in CMakeLists.txt's project()" >&2; exit 1; }

build_deb() {
  need_packages dpkg-dev debhelper lintian
  local changelog
  changelog=$(dpkg-parsechangelog -S Version)
  if [ "$changelog" != "$version" ]; then
    echo "package.sh: debian/changelog is at $changelog but CMakeLists.txt at $version; add a changelog entry (dch -v $version)" >&2
    exit 1
  fi
  # A copy of the tracked and new files, as a fresh clone would have them: no
  # build trees, nothing left from an earlier package build.
  local stage
  stage=$(mktemp -d /tmp/deskdig-deb-XXXXXX)
  mkdir "$stage/deskdig-$version"
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$stage/deskdig-$version"
  (
    cd "$stage/deskdig-$version"
    apt_root build-dep ./ >/dev/null
    # dpkg-buildpackage builds on one core unless told otherwise.
    DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)} dpkg-buildpackage -us -uc -b
  )
  rm -f dist/deskdig*_*.deb dist/deskdig_*.changes dist/deskdig_*.buildinfo
  mv "$stage"/deskdig*_"$version"_*.deb "$stage"/deskdig_"$version"_*.changes "$stage"/deskdig_"$version"_*.buildinfo dist/
  rm -rf "$stage"
  echo "lintian:"
  lintian --fail-on error,warning --display-info dist/deskdig_"$version"_*.changes
  ls dist/deskdig_"$version"_*.deb
}

build_zip() {
  need_packages "${BUILD_PACKAGES[@]}" g++-mingw-w64-x86-64 zip
  cmake --preset windows
  cmake --build --preset windows -j"$(nproc)"
  scripts/windows-zip.sh build/windows dist
}

case "$what" in
  deb) build_deb ;;
  zip) build_zip ;;
  all) build_deb; build_zip ;;
esac
