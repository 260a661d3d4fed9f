#!/usr/bin/env bash
# Packs the cross-built Windows program for handing out: a zip that holds
# exactly deskdig.exe, README.txt (packaging/windows/README.txt with the version
# filled in) and LICENSE.txt (the project's LICENSE), both texts with CRLF line
# ends for Notepad. The version is the one the build was configured with.
#   scripts/windows-zip.sh [BUILD_DIR] [OUT_DIR]    (build/windows, dist)
# Prints the zip's path: OUT_DIR/deskdig-VERSION-windows-x64.zip.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "windows-zip.sh: $*" >&2
  exit 1
}

[ $# -le 2 ] || fail "usage: scripts/windows-zip.sh [BUILD_DIR] [OUT_DIR]"
build=${1:-build/windows}
out=${2:-dist}

exe=$build/deskdig.exe
cache=$build/CMakeCache.txt
[ -f "$exe" ] || fail "no $exe: build it first (cmake --preset windows && cmake --build --preset windows)"
[ -f "$cache" ] || fail "no $cache: $build is not a configured build directory"
[ "$(head -c 2 "$exe")" = MZ ] || fail "$exe is not a Windows program"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$cache")
[[ "$version" =~ ^[0-9]+(\.[0-9]+)*$ ]] || fail "no project version in $cache"
command -v zip >/dev/null || fail "zip is not installed (sudo apt-get install zip)"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# Lines end in CRLF, whatever they ended in before.
crlf() { sed -e 's/\r$//' -e 's/$/\r/' "$1"; }

cp -p "$exe" "$stage/deskdig.exe"
crlf "$source_dir/packaging/windows/README.txt" | sed "s/@VERSION@/$version/g" >"$stage/README.txt"
crlf "$source_dir/LICENSE" >"$stage/LICENSE.txt"
# The texts carry the program's date, so that a zip made again from the same
# build holds the same files.
touch -r "$exe" "$stage/README.txt" "$stage/LICENSE.txt"

mkdir -p "$out"
zip_path=$(cd "$out" && pwd)/deskdig-$version-windows-x64.zip
# zip adds to an archive that is there: start anew.
rm -f "$zip_path"
(cd "$stage" && zip -q -X "$zip_path" deskdig.exe README.txt LICENSE.txt) || fail "zip could not write $zip_path"
echo "$zip_path"
