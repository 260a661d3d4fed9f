// A compositor the back end cannot use is refused in one line that says why,
// never with a crash or a wait without end; a compositor that goes away under
// the game is told in one line too. What a compositor says in its own words
// reaches the error output only as text.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "headless_sway.h"
#include "headless_weston.h"
#include "platform/wayland/wayland_screen.h"
#include "terminal_text.h"
#include "wallpaper.h"

namespace deskdig::testing {
namespace {

// A socket that accepts connections and never says a word.
class SilentSocket {
 public:
  SilentSocket() : dir_("/tmp/deskdig-silent-XXXXXX"), path_(dir_.path() + "/wayland-silent") {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 4) != 0) {
      throw std::runtime_error("cannot listen on " + path_);
    }
  }
  ~SilentSocket() { close(fd_); }
  const std::string& path() const { return path_; }
  int fd() const { return fd_; }  // listening, for a stand-in that does speak

 private:
  TemporaryDirectory dir_;
  std::string path_;
  int fd_ = -1;
};

// A "compositor" that answers the first requests it reads (the registry asked
// for, a sync) with a protocol error on the registry, in words of its own,
// which libwayland-client logs.
class ScoldingCompositor {
 public:
  explicit ScoldingCompositor(std::string words) : socket_() {
    thread_ = std::thread([this, words = std::move(words)] { scold(words); });
  }
  ~ScoldingCompositor() { thread_.join(); }
  const std::string& path() const { return socket_.path(); }

 private:
  void scold(const std::string& words) {
    pollfd waiting{listening(), POLLIN, 0};
    if (poll(&waiting, 1, 3000) != 1) return;
    const int client = accept(listening(), nullptr, nullptr);
    if (client < 0) return;
    char requests[256];
    pollfd asked{client, POLLIN, 0};
    if (poll(&asked, 1, 3000) == 1 && read(client, requests, sizeof requests) > 0) {
      // wl_display@1.error(object wl_registry@2, code 0, message), in the wire format.
      std::vector<std::uint32_t> event = {1, 0, 2, 0, static_cast<std::uint32_t>(words.size() + 1)};
      std::string text = words;
      text.resize((words.size() + 4) / 4 * 4, '\0');  // ends with a NUL, padded to 4
      event.resize(event.size() + text.size() / 4);
      std::memcpy(event.data() + 5, text.data(), text.size());
      event[1] = static_cast<std::uint32_t>(event.size() * 4) << 16;  // opcode 0
      if (write(client, event.data(), event.size() * 4) < 0) ADD_FAILURE() << "cannot send the error";
      // Open until the client has read it and gone.
      pollfd gone{client, POLLIN, 0};
      poll(&gone, 1, 3000);
    }
    close(client);
  }
  int listening() const { return socket_.fd(); }

  SilentSocket socket_;
  std::thread thread_;
};

// Whatever keeps a compositor (or what stands for one) up while the back end
// tries it, and the WAYLAND_DISPLAY that leads there.
struct Place {
  std::shared_ptr<void> keptAlive;
  std::string display;
};

struct RefusalCase {
  const char* name;
  const char* missing;  // "" when the case needs nothing installed
  std::function<Place()> start;
  const char* said;     // the line names this
  friend void PrintTo(const RefusalCase& value, std::ostream* out) { *out << value.name; }
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

INSTANTIATE_TEST_SUITE_P(
    Compositors, RefusalTest,
    ::testing::Values(
        RefusalCase{"NoCompositor", "", [] { return Place{nullptr, "/tmp/deskdig-nowhere/wayland-9"}; },
                    "cannot connect to a Wayland compositor at WAYLAND_DISPLAY=/tmp/deskdig-nowhere/wayland-9"},
        RefusalCase{"SilentCompositor", "",
                    [] {
                      auto socket = std::make_shared<SilentSocket>();
                      return Place{socket, socket->path()};
                    },
                    "did not send the list of globals within 300 ms"},
        RefusalCase{"WestonWithoutLayerShell", "weston",
                    [] {
                      auto weston = std::make_shared<HeadlessWeston>();
                      return Place{weston, weston->socket()};
                    },
                    "the compositor offers no wlr-layer-shell (GNOME Shell and weston do not)"},
        RefusalCase{"CompositorScoldingInTerminalCommands", "",
                    [] {
                      auto compositor = std::make_shared<ScoldingCompositor>(std::string("go away") +
                                                                             kTerminalCommands);
                      return Place{compositor, compositor->path()};
                    },
                    "the compositor ended it for protocol error 0 on wl_registry"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(RefusalTest, IsToldInOneLine) {
  const RefusalCase& refusal = GetParam();
  if (std::string(refusal.missing) == "weston" && !HeadlessWeston::Missing().empty()) {
    GTEST_SKIP() << HeadlessWeston::Missing();
  }
  const Place place = refusal.start();
  const auto started = std::chrono::steady_clock::now();
  ::testing::internal::CaptureStderr();
  try {
    WaylandScreen screen({.displayName = place.display.c_str(), .deadline = std::chrono::milliseconds(300)});
    ::testing::internal::GetCapturedStderr();
    FAIL() << "the back end took a compositor it cannot use";
  } catch (const WaylandError& error) {
    const std::string line = error.what();
    EXPECT_NE(line.find(refusal.said), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_FALSE(ControlByteIn(line).has_value()) << line;
  }
  // Only libwayland's own lines, if any (the compositor's words among them).
  // Its protocol trace ("[1234.567] -> ..."), which an earlier case in this
  // process may have turned on with WAYLAND_DEBUG for good, prints what it was
  // sent as it is, by design: left out.
  const std::string library = ::testing::internal::GetCapturedStderr();
  std::size_t start = 0;
  for (std::size_t end; (end = library.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = library.substr(start, end - start);
    if (line.starts_with('[')) continue;
    EXPECT_FALSE(ControlByteIn(line).has_value()) << "libwayland said: " << library;
  }
  EXPECT_EQ(start, library.size()) << "not whole lines: " << library;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST(LostCompositorTest, IsToldInOneLineAtTheNextFlush) {
  if (const std::string missing = HeadlessSway::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  HeadlessSway sway({.width = 64, .height = 48, .wallpaper = Wallpaper(64, 48)});
  WaylandScreen screen({.displayName = sway.socket().c_str()});
  const Pixel white[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  screen.put({1, 1, 2, 2}, white);
  screen.endBatch();
  sway.kill();
  std::string line;
  const bool told = WaitFor(std::chrono::milliseconds(3000), [&] {
    try {
      screen.put({2, 2, 2, 2}, white);
      screen.endBatch();
      return false;
    } catch (const WaylandConnectionLost& lost) {
      line = lost.what();
      return true;
    }
  });
  ASSERT_TRUE(told) << "flushes went on as if the compositor were there";
  EXPECT_NE(line.find("lost the connection to the Wayland compositor (" + sway.socket() + ")"), std::string::npos)
      << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

}  // namespace
}  // namespace deskdig::testing
