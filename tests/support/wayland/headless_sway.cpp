/*
 * Builds a sway session for a test. It writes the configuration and PPM wallpapers into a
 * temporary directory and hands them to the session's user (uid 65534 through setpriv when the
 * test runs as root). It then starts sway on wlroots' headless backend, polls for its Wayland and
 * IPC sockets, starts swaybg, and waits until grim reads each wallpaper back. Every command run in
 * the session goes through inSession, which wraps asUser: an emptied environment plus the two
 * socket paths. This is why run, start, outputOf and the screen reads need socket_ and ipcSocket_
 * to be filled by the constructor first.
 */
#include "headless_sway.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ppm.h"

namespace deskdig::testing {

namespace {

// Tests run as root start the session as nobody.
constexpr uid_t kUser = 65534;
constexpr gid_t kGroup = 65534;

bool AsRoot() { return geteuid() == 0; }

// The first entry of `dir` whose name starts with `prefix` and does not end
// with `except`, as a full path; "" when there is none yet.
std::string FindEntry(const std::string& dir, const std::string& prefix, const std::string& except) {
  // A directory that does not exist yet or cannot be read gives no entries, so the function
  // returns "" and the caller keeps polling.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
    const std::string name = entry.path().filename();
    // The empty check is needed because every name ends with "", which would otherwise exclude
    // every entry; ".lock" skips the lock file that sits beside the socket.
    if (name.starts_with(prefix) && (except.empty() || !name.ends_with(except))) return entry.path();
  }
  return {};
}

}  // namespace

// "flipped-90" and "flipped-270" count as a quarter turn as well; "180" and "flipped" do not.
bool TurnsAQuarter(const std::string& transform) { return transform.ends_with("90") || transform.ends_with("270"); }

std::string HeadlessSway::Missing() {
  std::string missing;
  std::vector<std::string> programs = {"sway", "swaybg", "grim"};
  if (AsRoot()) programs.push_back("setpriv");
  for (const auto& program : programs) {
    if (FindProgram(program).empty()) missing += (missing.empty() ? "" : ", ") + program;
  }
  // Every missing program is listed, e.g. "grim, setpriv not installed (...)".
  return missing.empty() ? "" : missing + " not installed (apt-get install sway swaybg grim util-linux)";
}

HeadlessSway::HeadlessSway(const SwayOptions& options) : session_("/tmp/deskdig-sway-XXXXXX") {
  // Example: transform "90" with mode 320x200 gives a 200x320 screen, and the wallpaper must then
  // hold 64000 pixels, 200 per row.
  const bool quarterTurn = TurnsAQuarter(options.transform);
  screenWidth_ = quarterTurn ? options.height : options.width;
  screenHeight_ = quarterTurn ? options.width : options.height;
  if (options.wallpaper.size() != static_cast<std::size_t>(screenWidth_) * screenHeight_) {
    throw std::runtime_error("the wallpaper is not the size of the screen");
  }
  // The session's user reads the configuration and the wallpaper, and grim
  // writes its reads here.
  giveToUser(session_.path(), 0755);
  runtimeDir_ = session_.path() + "/run";
  mkdir(runtimeDir_.c_str(), 0700);
  giveToUser(runtimeDir_, 0700);
  const std::string wallpaper = session_.path() + "/wallpaper.ppm";
  WritePpm(wallpaper, options.wallpaper, screenWidth_);
  giveToUser(wallpaper, 0644);
  const std::string config = session_.path() + "/config";
  std::ofstream configFile(config);
  configFile << "xwayland disable\n"
             << "default_border none\n"
             << "output HEADLESS-1 resolution " << options.width << "x" << options.height << " transform "
             << options.transform << " scale " << options.scale << "\n";
  outputWidths_.push_back(screenWidth_);
  std::vector<std::pair<std::string, std::string>> wallpapers = {{"HEADLESS-1", wallpaper}};
  // Example: a 320-pixel-wide first output at scale 2 takes 160 layout units, so HEADLESS-2 starts
  // at x 160; a quarter turn uses the turned width.
  int right = screenWidth_ / options.scale;  // where the next output starts, in the layout's units
  for (const SwayOutput& more : options.moreOutputs) {
    // wallpapers already holds HEADLESS-1, so the first extra output is named HEADLESS-2.
    const std::string name = "HEADLESS-" + std::to_string(wallpapers.size() + 1);
    if (more.wallpaper.size() != static_cast<std::size_t>(more.width) * more.height) {
      throw std::runtime_error("the wallpaper of " + name + " is not the size of its screen");
    }
    const std::string file = session_.path() + "/wallpaper-" + name + ".ppm";
    WritePpm(file, more.wallpaper, more.width);
    giveToUser(file, 0644);
    // Every extra output sits on the top edge (y 0), right of the previous one; the first output
    // gets no position line.
    configFile << "output " << name << " resolution " << more.width << "x" << more.height << " position " << right
               << " 0 scale " << more.scale << "\n";
    right += more.width / more.scale;
    wallpapers.emplace_back(name, file);
    outputWidths_.push_back(more.width);
  }
  // The test's own lines come after the output lines.
  for (const std::string& line : options.configLines) configFile << line << "\n";
  configFile.close();
  giveToUser(config, 0644);

  // The output count makes the headless backend create exactly the HEADLESS-1..N outputs the
  // configuration names; pixman renders without a GPU, and libinput is told to expect no devices.
  std::vector<std::string> argv = asUser({"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
                                          "WLR_HEADLESS_OUTPUTS=" + std::to_string(wallpapers.size())});
  argv.insert(argv.end(), {"sway", "-c", config});
  sway_ = ChildProcess(argv, {.outputFile = session_.path() + "/sway.log"});

  // Both paths are searched again on each poll until both sockets exist.
  const bool listening = WaitFor(std::chrono::milliseconds(10000), [&] {
    socket_ = FindEntry(runtimeDir_, "wayland-", ".lock");
    ipcSocket_ = FindEntry(runtimeDir_, "sway-ipc.", "");
    return (!socket_.empty() && !ipcSocket_.empty()) || !sway_.running();
  });
  if (!listening || !sway_.running()) throw std::runtime_error("sway did not start: " + log());
  // Our own child rather than sway's, so that it goes when the session does.
  std::vector<std::string> background = asUser({"WAYLAND_DISPLAY=" + socket_});
  background.push_back("swaybg");
  // One -o/-i/-m group per output, so a single swaybg paints every output.
  for (const auto& [name, file] : wallpapers) background.insert(background.end(), {"-o", name, "-i", file, "-m", "fill"});
  swaybg_ = ChildProcess(background, {.outputFile = session_.path() + "/sway.log"});
  // With several outputs, readScreen("") reads HEADLESS-1, so this checks the first output only;
  // the loop below checks the rest.
  if (waitForScreen(options.wallpaper) != options.wallpaper) {
    throw std::runtime_error("sway does not show the wallpaper: " + log());
  }
  for (std::size_t index = 0; index < options.moreOutputs.size(); ++index) {
    const std::string& name = wallpapers[index + 1].first;
    if (waitForScreen(options.moreOutputs[index].wallpaper, name) != options.moreOutputs[index].wallpaper) {
      throw std::runtime_error("sway does not show the wallpaper on " + name + ": " + log());
    }
  }
}

HeadlessSway::~HeadlessSway() {
  // swaybg goes first, while the compositor it is a client of is still there.
  swaybg_.stop();
  sway_.stop();
}

std::vector<std::string> HeadlessSway::asUser(const std::vector<std::string>& environment) const {
  std::vector<std::string> argv;
  // Both ids and the supplementary groups are dropped, so nothing of root's access remains.
  if (AsRoot()) {
    argv = {"setpriv", "--reuid=" + std::to_string(kUser), "--regid=" + std::to_string(kGroup), "--clear-groups"};
  }
  // Nothing of the test's own session (DISPLAY, WAYLAND_DISPLAY) leaks in.
  argv.insert(argv.end(), {"env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + session_.path(),
                           "XDG_RUNTIME_DIR=" + runtimeDir_});
  argv.insert(argv.end(), environment.begin(), environment.end());
  return argv;
}

void HeadlessSway::giveToUser(const std::string& path, unsigned mode) const {
  // Without root, the files already belong to the test's own user, who is then also the session's
  // user.
  if (AsRoot() && chown(path.c_str(), kUser, kGroup) != 0) throw std::runtime_error("cannot give " + path + " to nobody");
  chmod(path.c_str(), static_cast<mode_t>(mode));
}

std::vector<std::string> HeadlessSway::inSession(const std::vector<std::string>& argv) const {
  std::vector<std::string> command = asUser({"WAYLAND_DISPLAY=" + socket_, "SWAYSOCK=" + ipcSocket_});
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

int HeadlessSway::run(const std::vector<std::string>& argv, const std::string& outputFile) {
  // Output that is not asked for goes to sway.log, so it shows up in the log() text attached to
  // errors.
  ChildProcess child(inSession(argv), {.outputFile = outputFile.empty() ? session_.path() + "/sway.log" : outputFile});
  return child.wait(std::chrono::milliseconds(10000));
}

ChildProcess HeadlessSway::start(const std::vector<std::string>& argv, const std::string& outputFile) {
  return ChildProcess(inSession(argv), {.outputFile = outputFile});
}

std::string HeadlessSway::outputOf(const std::vector<std::string>& argv) {
  // The counter gives each call its own file, so one call never reads another's output.
  const std::string file = session_.path() + "/output-" + std::to_string(++outputs_);
  const int status = run(argv, file);
  std::string output = ReadFile(file);
  std::filesystem::remove(file);
  // A child that was killed or timed out (-1) also yields "".
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : "";
}

Picture HeadlessSway::readScreen(const std::string& output) {
  // With one output, "" stays "" so grim reads the whole layout; with more, "" means HEADLESS-1.
  const std::string name = output.empty() && outputWidths_.size() > 1 ? "HEADLESS-1" : output;
  int width = 0;
  Picture picture = readAnyScreen(name, width);
  // Example: "HEADLESS-3" gives substr(9) = "3", which is index 2; a name without the prefix uses
  // index 0.
  const std::size_t index = name.starts_with("HEADLESS-") ? std::stoul(name.substr(9)) - 1 : 0;
  const int expectedWidth = index < outputWidths_.size() ? outputWidths_[index] : screenWidth_;
  // Only the width is checked; ReadPpm reports it and the pixel count follows from the file.
  if (width != expectedWidth) throw std::runtime_error("grim read a screen " + std::to_string(width) + " wide");
  return picture;
}

Picture HeadlessSway::readAnyScreen(const std::string& output, int& width) {
  const std::string file = session_.path() + "/screen-" + std::to_string(++reads_) + ".ppm";
  // With one output, grim reads the whole layout, as it always did here.
  std::vector<std::string> grim = {"grim", "-t", "ppm"};
  if (!output.empty()) grim.insert(grim.end(), {"-o", output});
  grim.push_back(file);
  // A timeout (-1) also counts as a failure, and grim's own messages went into sway.log, which the
  // exception carries.
  const int status = run(grim);
  if (status != 0) throw std::runtime_error("grim failed (status " + std::to_string(status) + "): " + log());
  Picture picture = ReadPpm(file, width);
  std::filesystem::remove(file);
  return picture;
}

Picture HeadlessSway::waitForScreen(const Picture& expected, const std::string& output) {
  Picture shown;
  WaitFor(std::chrono::milliseconds(5000), [&] {
    shown = readScreen(output);
    return shown == expected;
  });
  // On timeout this is the last, differing read, and the caller compares it against what it
  // expected.
  return shown;
}

std::string HeadlessSway::shareWithUser(const std::string& file) {
  // The copy is named by the file name alone, so two files with the same name overwrite each
  // other.
  const std::string copy = session_.path() + "/" + std::filesystem::path(file).filename().string();
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
  giveToUser(copy, 0755);
  return copy;
}

void HeadlessSway::kill() {
  // A zero grace period ends sway abruptly, as a crash would; swaybg then loses its display and is
  // stopped after it.
  sway_.stop(std::chrono::milliseconds(0));
  swaybg_.stop();
}

std::string HeadlessSway::log() const { return ReadFile(session_.path() + "/sway.log"); }

}  // namespace deskdig::testing
