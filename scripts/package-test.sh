#!/usr/bin/env bash
# Installs the Debian package that scripts/package.sh built INTO THIS MACHINE,
# runs its installed-package test (debian/tests, through autopkgtest on this
# machine), and purges it again, checking that nothing of it stays behind.
# Meant for disposable machines such as CI's: a deskdig installed here before
# is replaced and then purged, and the test's dependencies stay installed.
#
#   scripts/package-test.sh [dist/deskdig_VERSION_ARCH.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

deb=${1:-$(ls dist/deskdig_*_"$(dpkg --print-architecture)".deb 2>/dev/null | head -n 1)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "package-test.sh: no package; run scripts/package.sh deb first" >&2; exit 1; }
need_packages autopkgtest

echo "Installing $deb"
apt_root install "./$deb" >/dev/null
version=$(project_version)
said=$(/usr/games/deskdig --version)
[ "$said" = "deskdig $version" ] || { echo "package-test.sh: /usr/games/deskdig --version says '$said', not 'deskdig $version'" >&2; exit 1; }
files=$(dpkg-query -L deskdig)

# -B: the package is installed already; test it as it is.
status=0
as_root autopkgtest -B --output-dir "$(mktemp -d /tmp/deskdig-autopkgtest-XXXXXX)/out" ./ -- null || status=$?

echo "Purging deskdig"
apt_root purge deskdig >/dev/null
# Every file of the package, and every folder of its own (a shared one such as
# /usr/games stays, as it should).
left=$(while IFS= read -r path; do
  if [ -f "$path" ] || [ -L "$path" ] || { [ -d "$path" ] && [[ "$path" == *deskdig* ]]; }; then echo "$path"; fi
done <<<"$files")
if [ -n "$left" ] || dpkg-query -W -f='${Status}' deskdig 2>/dev/null | grep -q installed; then
  echo "package-test.sh: purging deskdig left behind:" >&2
  echo "${left:-its package record}" >&2
  exit 1
fi
echo "nothing of deskdig is left after the purge"
exit "$status"
