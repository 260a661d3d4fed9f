#include "portal_session.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "files.h"
#include "session_bus.h"

namespace deskdig::testing {

namespace {

constexpr char kPortal[] = "/usr/libexec/xdg-desktop-portal";
constexpr char kWlrPortal[] = "/usr/libexec/xdg-desktop-portal-wlr";
constexpr char kPortalDescriptions[] = "/usr/share/xdg-desktop-portal/portals";
// The dialog's bus name; the generated deskdig_tests.portal file names it as its DBusName, so the
// two must match.
constexpr char kDialogName[] = "org.freedesktop.impl.portal.desktop.deskdig_tests";

}  // namespace

std::string PortalSession::Missing() {
  std::string missing;
  // Names are joined with ", ": with only pipewire and the wlr back end absent, the result starts
  // "pipewire, /usr/libexec/xdg-desktop-portal-wlr not installed".
  for (const std::string program : {"dbus-daemon", "dbus-send", "pipewire"}) {
    if (FindProgram(program).empty()) missing += (missing.empty() ? "" : ", ") + program;
  }
  // The portals sit in /usr/libexec, not on PATH, so they are checked by full path for execute
  // permission.
  for (const std::string program : {kPortal, kWlrPortal}) {
    if (access(program.c_str(), X_OK) != 0) missing += (missing.empty() ? "" : ", ") + program;
  }
  return missing.empty() ? ""
                         : missing + " not installed (apt-get install dbus-daemon dbus-bin pipewire "
                                     "xdg-desktop-portal xdg-desktop-portal-wlr)";
}

PortalSession::PortalSession(HeadlessSway& sway) : sway_(sway), logFile_(sway.directory() + "/portal.log") {
  const std::string socket = sway.directory() + "/bus";
  const std::string config = sway.directory() + "/bus.conf";
  std::ofstream(config) << SessionBusConfig(socket);
  chmod(config.c_str(), 0644);
  address_ = "unix:path=" + socket;
  bus_ = sway.start({"dbus-daemon", "--nofork", "--nopidfile", "--config-file=" + config}, logFile_);
  if (!WaitFor(std::chrono::milliseconds(10000), [&] { return std::filesystem::exists(socket) || !bus_.running(); }) ||
      !bus_.running()) {
    throw std::runtime_error("the session bus did not start: " + log());
  }
}

PortalSession::~PortalSession() {
  // Newest first, so the portal goes before the dialog and back end it uses, and PipeWire goes
  // last; the bus goes after all of them.
  for (auto service = services_.rbegin(); service != services_.rend(); ++service) service->stop();
  bus_.stop();
}

std::vector<std::string> PortalSession::inSession(const std::vector<std::string>& argv) const {
  std::vector<std::string> command = {"env", "DBUS_SESSION_BUS_ADDRESS=" + address_, "XDG_CURRENT_DESKTOP=sway"};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

bool PortalSession::owned(const std::string& name) {
  const std::string reply =
      sway_.outputOf({"dbus-send", "--bus=" + address_, "--print-reply", "--dest=org.freedesktop.DBus",
                      "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name});
  // Any reply without "boolean true" counts as not owned.
  return reply.find("boolean true") != std::string::npos;
}

void PortalSession::waitForName(const std::string& name, ChildProcess& owner) {
  if (!WaitFor(std::chrono::milliseconds(10000), [&] { return owned(name) || !owner.running(); }) ||
      !owned(name)) {
    throw std::runtime_error(name + " did not come on the session bus: " + log());
  }
}

void PortalSession::startPortal(const std::vector<std::string>& permissionDialog) {
  // The wlroots back end will not start without PipeWire (for its screen
  // casts, which the tests do not use).
  const std::string pipewireSocket = std::filesystem::path(sway_.socket()).parent_path() / "pipewire-0";
  services_.push_back(sway_.start(inSession({"pipewire"}), logFile_));
  if (!WaitFor(std::chrono::milliseconds(10000),
               [&] { return std::filesystem::exists(pipewireSocket) || !services_.back().running(); }) ||
      !services_.back().running()) {
    throw std::runtime_error("PipeWire did not start: " + log());
  }
  // The back ends before the portal, which looks for them when it starts.
  services_.push_back(sway_.start(inSession({kWlrPortal}), logFile_));
  waitForName("org.freedesktop.impl.portal.desktop.wlr", services_.back());
  // The dialog is the caller's program; it must come to own kDialogName, or the wait throws after
  // 10 s.
  services_.push_back(sway_.start(inSession(permissionDialog), logFile_));
  waitForName(kDialogName, services_.back());
  // The portal offers screenshots only with a permission dialog: the wlroots
  // back end's description, and the test's for the dialog.
  const std::string portals = sway_.directory() + "/portals";
  std::filesystem::create_directory(portals);
  // With default options copy_file throws when the target exists, so a second startPortal on the
  // same sway directory fails here.
  std::filesystem::copy_file(std::string(kPortalDescriptions) + "/wlr.portal", portals + "/wlr.portal");
  std::ofstream(portals + "/deskdig_tests.portal") << "[portal]\nDBusName=" << kDialogName
                                                   << "\nInterfaces=org.freedesktop.impl.portal.Access;\nUseIn=sway;\n";
  // XDG_DESKTOP_PORTAL_DIR points the portal at just these two descriptions instead of the
  // system's; --verbose fills the shared log.
  services_.push_back(sway_.start(inSession({"env", "XDG_DESKTOP_PORTAL_DIR=" + portals, kPortal, "--verbose"}), logFile_));
  waitForName("org.freedesktop.portal.Desktop", services_.back());
}

void PortalSession::startStandIn(const std::vector<std::string>& argv) {
  services_.push_back(sway_.start(inSession(argv), logFile_));
  waitForName("org.freedesktop.portal.Desktop", services_.back());
}

std::string PortalSession::PortalPicture() { return "/tmp/out.png"; }

std::string PortalSession::log() const { return ReadFile(logFile_); }

}  // namespace deskdig::testing
