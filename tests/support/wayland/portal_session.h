// A private D-Bus session bus for a headless sway's user, and on it, when the
// test asks, the desktop portal with its wlroots back end, or a stand-in of the
// test's own that owns the portal's name.
//
//   HeadlessSway sway({...});
//   PortalSession portal(sway);          // the bus alone: no portal on it
//   portal.startPortal({"dialog", ...}); // xdg-desktop-portal + xdg-desktop-portal-wlr
//   sway.run(portal.inSession({"program", ...}));
//
// The bus has no service files, so nothing is started on demand: a name is
// there only when a test started its owner. Everything goes with the object.
// Throws std::runtime_error (with the logs) when something does not come up.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"
#include "headless_sway.h"

namespace deskdig::testing {

class PortalSession {
 public:
  // "" when dbus-daemon, dbus-send, pipewire, xdg-desktop-portal and
  // xdg-desktop-portal-wlr are installed, else what is missing.
  static std::string Missing();

  explicit PortalSession(HeadlessSway& sway);
  ~PortalSession();
  PortalSession(const PortalSession&) = delete;
  PortalSession& operator=(const PortalSession&) = delete;

  // The portal of a sway desktop (with the PipeWire its wlroots back end
  // needs to start), answering on the bus within 10 s. The portal asks the
  // user before its first screenshot for a program that did not ask with a
  // dialog: `permissionDialog` is a program that answers for the user as
  // org.freedesktop.impl.portal.Access, owning
  // org.freedesktop.impl.portal.desktop.deskdig_tests.
  void startPortal(const std::vector<std::string>& permissionDialog);
  // `argv`, run as the session's user on the bus, which must come to own
  // org.freedesktop.portal.Desktop within 10 s.
  void startStandIn(const std::vector<std::string>& argv);

  const std::string& address() const { return address_; }
  // `argv` with the bus (and the desktop's name, which the portal goes by) in
  // its environment, for HeadlessSway::run and start.
  std::vector<std::string> inSession(const std::vector<std::string>& argv) const;
  // The file in which the wlroots portal hands its screenshots over.
  static std::string PortalPicture();
  std::string log() const;

 private:
  bool owned(const std::string& name);
  void waitForName(const std::string& name, ChildProcess& owner);

  HeadlessSway& sway_;
  std::string address_;
  std::string logFile_;
  ChildProcess bus_;
  std::vector<ChildProcess> services_;  // stopped before the bus
};

}  // namespace deskdig::testing
