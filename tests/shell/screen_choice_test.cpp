// Which screen the Linux program plays on, from its environment.
#include <gtest/gtest.h>

#include <string>

#include "platform/linux/screen_choice.h"

namespace deskdig {
namespace {

struct ChoiceCase {
  const char* forced;          // DESKDIG_SCREEN
  const char* waylandDisplay;  // WAYLAND_DISPLAY
  bool waylandBuilt;
  ScreenKind expected;
  const char* why;  // the start of the line for None
};

TEST(ScreenChoice, TheSessionDecidesUnlessForced) {
  const ChoiceCase cases[] = {
      {nullptr, nullptr, true, ScreenKind::X11, ""},
      {nullptr, "", true, ScreenKind::X11, ""},
      {nullptr, "wayland-0", true, ScreenKind::Wayland, ""},
      {"", "wayland-0", true, ScreenKind::Wayland, ""},
      {"x11", "wayland-0", true, ScreenKind::X11, ""},
      {"wayland", nullptr, true, ScreenKind::Wayland, ""},
      {nullptr, "wayland-0", false, ScreenKind::None, "this deskdig was built without its Wayland screen"},
      {"wayland", nullptr, false, ScreenKind::None, "this deskdig was built without its Wayland screen"},
      {"X11", nullptr, true, ScreenKind::None, "DESKDIG_SCREEN is 'X11'; it may be 'x11' or 'wayland'"},
  };
  for (const ChoiceCase& c : cases) {
    std::string why;
    const ScreenKind kind = ChooseScreen(c.forced, c.waylandDisplay, c.waylandBuilt, why);
    const std::string label = std::string("DESKDIG_SCREEN=") + (c.forced ? c.forced : "(unset)") +
                              " WAYLAND_DISPLAY=" + (c.waylandDisplay ? c.waylandDisplay : "(unset)") +
                              (c.waylandBuilt ? "" : ", built without Wayland");
    EXPECT_EQ(kind, c.expected) << label;
    EXPECT_EQ(why.substr(0, std::string(c.why).size()), c.why) << label;
    if (kind != ScreenKind::None) {
      EXPECT_TRUE(why.empty()) << label;
    }
  }
}

}  // namespace
}  // namespace deskdig
