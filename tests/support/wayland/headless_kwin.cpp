/*
 * Runs a virtual KWin Wayland session for tests: a private directory given to the session user, a
 * session D-Bus daemon, kwin_wayland, swaybg showing a given wallpaper, and optionally the desktop
 * portal with its KDE back end. The constructor starts them in that order and waits for each one's
 * socket or bus name, so each step can rely on the ones before it; the destructor stops them in
 * reverse order. Every program is launched through asUser or inSession, which build an env -i
 * command line carrying only the session's variables, prefixed with setpriv when running as root.
 * The screen is read by a reader program that writes a PPM, and windows are listed by a KWin
 * script loaded over D-Bus whose output is parsed from the log.
 */
#include "headless_kwin.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ppm.h"
#include "session_bus.h"

namespace deskdig::testing {

namespace {

// Tests run as root start the session as nobody.
constexpr uid_t kUser = 65534;
constexpr gid_t kGroup = 65534;
constexpr char kSocketName[] = "wayland-deskdig";
constexpr char kPortal[] = "/usr/libexec/xdg-desktop-portal";
constexpr char kKdePortal[] = "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde";

bool AsRoot() { return geteuid() == 0; }

std::string MissingFrom(const std::vector<std::string>& programs) {
  std::string missing;
  for (const std::string& program : programs) {
    // Absolute paths are checked directly, and plain names are looked up through PATH.
    const bool there = program.starts_with("/") ? access(program.c_str(), X_OK) == 0 : !FindProgram(program).empty();
    if (!there) missing += (missing.empty() ? "" : ", ") + program;
  }
  return missing;
}

// What a query script prints, between its two markers, one window a line:
// class|caption|x,y,w,h|active.
std::vector<KwinWindow> ParseWindows(const std::string& log, const std::string& marker) {
  std::vector<KwinWindow> windows;
  std::istringstream lines(log);
  const std::string prefix = "js: " + marker + "|";
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(prefix)) continue;
    std::vector<std::string> fields;
    std::istringstream parts(line.substr(prefix.size()));
    for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
    // A line whose caption itself holds '|' splits into more than four fields and is skipped.
    if (fields.size() != 4) continue;
    KwinWindow window{.resourceClass = fields[0], .caption = fields[1], .active = fields[3] == "true"};
    // Frame fields that sscanf cannot read keep their initial values.
    std::sscanf(fields[2].c_str(), "%d,%d,%d,%d", &window.frame.x, &window.frame.y, &window.frame.w, &window.frame.h);
    windows.push_back(window);
  }
  return windows;
}

}  // namespace

std::string HeadlessKwin::Missing() {
  std::vector<std::string> programs = {"kwin_wayland", "swaybg", "dbus-daemon", "dbus-send", kPortal, kKdePortal};
  // setpriv is needed only as root, because asUser prefixes commands with it only then.
  if (AsRoot()) programs.push_back("setpriv");
  const std::string missing = MissingFrom(programs);
  return missing.empty() ? ""
                         : missing + " not installed (scripts/wayland-packages.sh installs kwin-wayland, swaybg, "
                                     "dbus-daemon, xdg-desktop-portal and xdg-desktop-portal-kde)";
}

HeadlessKwin::HeadlessKwin(const KwinOptions& options)
    : session_("/tmp/deskdig-kwin-XXXXXX"), width_(options.width), height_(options.height) {
  // The wallpaper must hold exactly width × height pixels, e.g. 640 × 480 gives 307200.
  if (options.wallpaper.size() != static_cast<std::size_t>(width_) * height_) {
    throw std::runtime_error("the wallpaper is not the size of the screen");
  }
  // Mode 0755 lets the session user enter the directory and run the copies placed in it.
  giveToUser(session_.path(), 0755);
  screenReader_ = shareWithUser(options.screenReader);
  runtimeDir_ = session_.path() + "/run";
  // This directory becomes XDG_RUNTIME_DIR for every session program, so kwin's socket appears
  // here.
  mkdir(runtimeDir_.c_str(), 0700);
  giveToUser(runtimeDir_, 0700);
  // The portal saves its screenshots into ~/Pictures, and answers "cancelled"
  // where that folder is missing.
  home_ = session_.path() + "/home";
  for (const std::string& dir : {home_, home_ + "/Pictures", home_ + "/.config"}) {
    mkdir(dir.c_str(), 0700);
    giveToUser(dir, 0700);
  }
  if (!options.windowRules.empty()) {
    const std::string rules = home_ + "/.config/kwinrulesrc";
    std::ofstream file(rules);
    for (const std::string& line : options.windowRules) file << line << "\n";
    file.close();
    giveToUser(rules, 0600);
  }
  const std::string wallpaper = session_.path() + "/wallpaper.ppm";
  WritePpm(wallpaper, options.wallpaper, width_);
  giveToUser(wallpaper, 0644);

  const std::string busSocket = session_.path() + "/bus";
  const std::string busConfig = session_.path() + "/bus.conf";
  // The config is written before dbus-daemon starts and made readable to all, so the session user
  // can read it.
  std::ofstream(busConfig) << SessionBusConfig(busSocket);
  chmod(busConfig.c_str(), 0644);
  busAddress_ = "unix:path=" + busSocket;
  std::vector<std::string> bus = asUser({});
  bus.insert(bus.end(), {"dbus-daemon", "--nofork", "--nopidfile", "--config-file=" + busConfig});
  bus_ = ChildProcess(bus, {.outputFile = session_.path() + "/bus.log"});
  // Waits for the bus socket or the daemon's exit; a daemon that has already exited fails the
  // second check.
  if (!WaitFor(std::chrono::milliseconds(10000), [&] { return std::filesystem::exists(busSocket) || !bus_.running(); }) ||
      !bus_.running()) {
    throw std::runtime_error("the session bus did not start: " + ReadFile(session_.path() + "/bus.log"));
  }

  // A copy carries no file capability; it runs as the session's user.
  const std::string kwin = shareWithUser(FindProgram("kwin_wayland"));
  // FindProgram searches the test's own PATH; the session then runs the copy from the session
  // directory.
  std::vector<std::string> argv = asUser({"DBUS_SESSION_BUS_ADDRESS=" + busAddress_, "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1",
                                          "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1", "LIBGL_ALWAYS_SOFTWARE=1"});
  argv.insert(argv.end(), {kwin, "--virtual", "--width", std::to_string(width_), "--height", std::to_string(height_),
                           "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities", "--socket", kSocketName});
  kwin_ = ChildProcess(argv, {.outputFile = session_.path() + "/kwin.log"});
  socket_ = runtimeDir_ + "/" + kSocketName;
  // A timeout throws here; if kwin exited instead, the next check throws KwinCannotRun, which a
  // test can tell apart.
  if (!WaitFor(std::chrono::milliseconds(20000), [&] { return std::filesystem::exists(socket_) || !kwin_.running(); })) {
    throw std::runtime_error("kwin_wayland did not listen within 20 s: " + log());
  }
  if (!kwin_.running()) {
    throw KwinCannotRun("kwin_wayland --virtual cannot run on this machine; it said: " + log());
  }
  // The screenshot interface must be on the bus before the first screen read below.
  waitForName("org.kde.KWin.ScreenShot2", kwin_);

  services_.push_back(start({"swaybg", "-i", wallpaper, "-m", "fill"}, session_.path() + "/services.log"));
  // Matching the wallpaper also shows that reading the screen works.
  if (waitForScreen(options.wallpaper) != options.wallpaper) throw std::runtime_error("KWin does not show the wallpaper: " + log());
  if (!options.portal) return;
  // The KDE back end before the portal, which looks for it when it starts.
  services_.push_back(start({"env", "QT_QPA_PLATFORM=wayland", kKdePortal}, session_.path() + "/services.log"));
  waitForName("org.freedesktop.impl.portal.desktop.kde", services_.back());
  services_.push_back(start({kPortal}, session_.path() + "/services.log"));
  waitForName("org.freedesktop.portal.Desktop", services_.back());
}

HeadlessKwin::~HeadlessKwin() {
  // Services stop in reverse of their start order, then kwin, then the bus they all use.
  for (auto service = services_.rbegin(); service != services_.rend(); ++service) service->stop();
  kwin_.stop();
  bus_.stop();
}

std::vector<std::string> HeadlessKwin::asUser(const std::vector<std::string>& environment) const {
  std::vector<std::string> argv;
  if (AsRoot()) {
    // Both ids are changed and supplementary groups cleared before env runs.
    argv = {"setpriv", "--reuid=" + std::to_string(kUser), "--regid=" + std::to_string(kGroup), "--clear-groups"};
  }
  // Nothing of the test's own session (DISPLAY, WAYLAND_DISPLAY, its bus) leaks in.
  argv.insert(argv.end(), {"env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + home_,
                           "XDG_RUNTIME_DIR=" + runtimeDir_});
  // Extra variables follow the fixed ones, so env sets them later and they take precedence.
  argv.insert(argv.end(), environment.begin(), environment.end());
  return argv;
}

std::vector<std::string> HeadlessKwin::inSession(const std::vector<std::string>& argv) const {
  std::vector<std::string> command =
      asUser({"WAYLAND_DISPLAY=" + socket_, "DBUS_SESSION_BUS_ADDRESS=" + busAddress_, "XDG_CURRENT_DESKTOP=KDE"});
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

void HeadlessKwin::giveToUser(const std::string& path, unsigned mode) const {
  if (AsRoot() && chown(path.c_str(), kUser, kGroup) != 0) throw std::runtime_error("cannot give " + path + " to nobody");
  chmod(path.c_str(), static_cast<mode_t>(mode));
}

int HeadlessKwin::run(const std::vector<std::string>& argv, const std::string& outputFile) {
  // An empty outputFile sends the output to the shared services log.
  ChildProcess child(inSession(argv), {.outputFile = outputFile.empty() ? session_.path() + "/services.log" : outputFile});
  // At the 10 s deadline wait returns -1, and the child's destructor then stops it.
  return child.wait(std::chrono::milliseconds(10000));
}

ChildProcess HeadlessKwin::start(const std::vector<std::string>& argv, const std::string& outputFile) {
  return ChildProcess(inSession(argv), {.outputFile = outputFile});
}

std::string HeadlessKwin::busReply(const std::vector<std::string>& call) {
  // Each reply goes to its own numbered file, so replies from different calls never mix.
  const std::string file = session_.path() + "/reply-" + std::to_string(++queries_);
  std::vector<std::string> argv = {"dbus-send", "--bus=" + busAddress_, "--print-reply"};
  argv.insert(argv.end(), call.begin(), call.end());
  const int status = run(argv, file);
  std::string reply = ReadFile(file);
  std::filesystem::remove(file);
  // A reply counts only when dbus-send exited 0; otherwise the result is "".
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? reply : "";
}

void HeadlessKwin::waitForName(const std::string& name, ChildProcess& owner) {
  const auto owned = [&] {
    return busReply({"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                     "string:" + name})
               .find("boolean true") != std::string::npos;
  };
  // The wait also ends if the owner has died, and owned() is asked once more so that case throws.
  if (!WaitFor(std::chrono::milliseconds(20000), [&] { return owned() || !owner.running(); }) || !owned()) {
    throw std::runtime_error(name + " did not come on the session bus: " + log());
  }
}

Picture HeadlessKwin::readScreen() {
  const std::string file = session_.path() + "/screen-" + std::to_string(++reads_) + ".ppm";
  const std::string said = session_.path() + "/screen-read.out";
  const int status = run({screenReader_, file}, said);
  // run returns the raw wait status, so only a clean exit 0 passes; a timeout's -1 also throws.
  if (status != 0) throw std::runtime_error("the screen read failed (status " + std::to_string(status) + "): " + ReadFile(said));
  int width = 0;
  Picture picture = ReadPpm(file, width);
  std::filesystem::remove(file);
  // Only the width is checked against the session's width.
  if (width != width_) throw std::runtime_error("KWin's screen read is " + std::to_string(width) + " wide");
  return picture;
}

Picture HeadlessKwin::waitForScreen(const Picture& expected) {
  Picture shown;
  // The last screen read is returned whether it matched or not, and the caller compares it.
  WaitFor(std::chrono::milliseconds(5000), [&] {
    shown = readScreen();
    return shown == expected;
  });
  return shown;
}

std::vector<KwinWindow> HeadlessKwin::windows() {
  // A script of KWin's own prints them into KWin's log, each line marked so
  // that this query's lines are told from the ones before.
  const std::string marker = "deskdig-query-" + std::to_string(++queries_);
  // The marker carries the query number, so ParseWindows skips lines from earlier queries that are
  // still in the growing log.
  const std::string script = session_.path() + "/" + marker + ".js";
  std::ofstream(script) << "const all = workspace.clientList();\n"
                        << "for (let i = 0; i < all.length; ++i) {\n"
                        << "  const w = all[i], g = w.frameGeometry;\n"
                        << "  print('" << marker << "|' + w.resourceClass + '|' + w.caption + '|' + g.x + ',' + g.y + ',' +"
                        << " g.width + ',' + g.height + '|' + (workspace.activeClient === w));\n"
                        << "}\n"
                        << "print('" << marker << "-end');\n";
  chmod(script.c_str(), 0644);
  busReply({"--dest=org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.loadScript", "string:" + script,
            "string:" + marker});
  busReply({"--dest=org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.start"});
  // Waiting for the end marker means every window line is in the log before it is parsed.
  const bool printed =
      WaitFor(std::chrono::milliseconds(5000), [&] { return log().find("js: " + marker + "-end") != std::string::npos; });
  // The script is unloaded and its file removed before the failure check, so a failed query leaves
  // neither behind.
  busReply({"--dest=org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.unloadScript", "string:" + marker});
  std::filesystem::remove(script);
  if (!printed) throw std::runtime_error("KWin's script gave no list of windows: " + log());
  return ParseWindows(log(), marker);
}

std::string HeadlessKwin::shareWithUser(const std::string& file) {
  const std::string copy = session_.path() + "/" + std::filesystem::path(file).filename().string();
  // An earlier copy with the same file name is overwritten.
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
  giveToUser(copy, 0755);
  return copy;
}

std::string HeadlessKwin::log() const {
  // Both logs are read whole at each call and joined, kwin's first.
  return ReadFile(session_.path() + "/kwin.log") + ReadFile(session_.path() + "/services.log");
}

}  // namespace deskdig::testing
