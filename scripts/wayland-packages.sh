#!/usr/bin/env bash
# Installs what the Wayland back end's build and tests need: the client library,
# the scanner and the stable protocols to build; headless sway with swaybg and
# grim (sway refuses root, so the tests start it as nobody through setpriv),
# and weston, which offers no layer-shell, for the refusal. wtype sends keys
# into a sway session. The desktop portal with its wlroots back end and a
# private session bus (dbus-daemon, dbus-send) for the screen read through the
# portal. KDE Plasma's compositor (kwin_wayland, run headless from a copy) with
# its portal back end, a Qt 5 program that needs Qt 5's Wayland plugin and the
# QML modules its dialogs are built from even when it asks nothing; GNOME's
# compositor (mutter, headless) for the refusal GNOME on Wayland gets.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

need_packages pkg-config libwayland-dev wayland-protocols qt6-wayland sway swaybg grim wtype weston util-linux xdg-desktop-portal xdg-desktop-portal-wlr dbus-daemon dbus-bin pipewire \
  kwin-wayland xdg-desktop-portal-kde qtwayland5 plasma-workspace qml-module-org-kde-kirigami2 \
  qml-module-qtquick-controls2 qml-module-qtquick-layouts mutter
