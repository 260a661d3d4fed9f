// Which screen the Linux program plays on, from its environment: a table of
// drivers shaped as the program's (screen_drivers.cpp), with or without its
// Wayland row built.
#include <gtest/gtest.h>

#include <string>

#include "platform/linux/screen_choice.h"

namespace deskdig {
namespace {

OpenedScreen NeverOpened(const ScreenRequest&) { return {}; }

constexpr char kNotBuilt[] = "this deskdig was built without its Wayland screen; start it in an X11 session";

struct ChoiceCase {
  const char* forced;          // DESKDIG_SCREEN
  const char* waylandDisplay;  // WAYLAND_DISPLAY
  bool waylandBuilt;
  const char* expected;  // the row's name, or null
  const char* why;       // the start of the line for null
};

TEST(ScreenChoice, TheSessionDecidesUnlessForced) {
  const ChoiceCase cases[] = {
      {nullptr, nullptr, true, "x11", ""},
      {nullptr, "", true, "x11", ""},
      {nullptr, "wayland-0", true, "wayland", ""},
      {"", "wayland-0", true, "wayland", ""},
      {"x11", "wayland-0", true, "x11", ""},
      {"wayland", nullptr, true, "wayland", ""},
      {nullptr, "wayland-0", false, nullptr, kNotBuilt},
      {"wayland", nullptr, false, nullptr, kNotBuilt},
      {"x11", "wayland-0", false, "x11", ""},
      {"X11", nullptr, true, nullptr, "DESKDIG_SCREEN is 'X11'; it may be 'x11' or 'wayland', or unset to follow"},
      {"X11", nullptr, false, nullptr, "DESKDIG_SCREEN is 'X11'; it may be 'x11' or 'wayland', or unset to follow"},
      // Named as a terminal cannot obey it.
      {"way\x1b]0;pwned\x07\xc2\x9b", nullptr, true, nullptr,
       "DESKDIG_SCREEN is 'way\\x1b]0;pwned\\x07\\xc2\\x9b'; it may be 'x11' or 'wayland'"},
  };
  for (const ChoiceCase& c : cases) {
    const ScreenDriver drivers[] = {
        {.name = "x11", .sessionVariable = nullptr, .open = &NeverOpened, .whyNotBuilt = nullptr},
        {.name = "wayland",
         .sessionVariable = "WAYLAND_DISPLAY",
         .open = c.waylandBuilt ? &NeverOpened : nullptr,
         .whyNotBuilt = kNotBuilt},
    };
    // Only the rows' own variable is there to be read.
    const auto environment = [&c](const char* name) {
      return std::string(name) == "WAYLAND_DISPLAY" ? c.waylandDisplay : "elsewhere";
    };
    std::string why;
    const ScreenDriver* chosen = ChooseScreenDriver(drivers, c.forced, environment, why);
    const std::string label = std::string("DESKDIG_SCREEN=") + (c.forced ? c.forced : "(unset)") +
                              " WAYLAND_DISPLAY=" + (c.waylandDisplay ? c.waylandDisplay : "(unset)") +
                              (c.waylandBuilt ? "" : ", built without Wayland");
    EXPECT_EQ(chosen != nullptr ? chosen->name : "(none)", std::string(c.expected ? c.expected : "(none)")) << label;
    EXPECT_EQ(why.substr(0, std::string(c.why).size()), c.why) << label;
    if (chosen != nullptr) {
      EXPECT_TRUE(why.empty()) << label;
    }
  }
}

}  // namespace
}  // namespace deskdig
