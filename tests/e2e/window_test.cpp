// The main window as its resource defines it: where it opens, its fixed size,
// its title buttons, its icon and its name.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (Bool, None...) would break its headers.
#include <X11/Xutil.h>

#include <algorithm>

#include "game_session.h"

namespace deskdig::testing {
namespace {

bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(E2EWindow, OpensAt88By39WithAFixedSizeAndTheIcon) {
  GameSession session(false);
  ASSERT_TRUE(session.waitForWindow());
  const Window window = session.window();

  // No window manager: the window itself sits at the resource's corner, at
  // least its 128-pixel client width wide (wider where the menu bar, which
  // also shows the status line, needs it).
  const Box inside = session.x().geometry(window);
  EXPECT_EQ(inside.x, 88);
  EXPECT_EQ(inside.y, 39);
  EXPECT_GE(inside.w, 128);
  EXPECT_GT(inside.h, 3) << "no room for the menu bar above the 3-pixel client area";

  // WM_NORMAL_HINTS: flags, pad[4], min w/h, max w/h, ...
  const std::vector<long> hints = session.x().longProperty(window, "WM_NORMAL_HINTS");
  ASSERT_GE(hints.size(), 9u);
  EXPECT_TRUE((hints[0] & PMinSize) && (hints[0] & PMaxSize)) << "the window may be resized";
  EXPECT_EQ(hints[5], hints[7]);
  EXPECT_EQ(hints[6], hints[8]);
  EXPECT_EQ(hints[5], inside.w);

  // _NET_WM_ICON: width, height, then the pixels, for each size offered.
  const std::vector<long> icon = session.x().longProperty(window, "_NET_WM_ICON");
  bool has32 = false;
  for (std::size_t i = 0; i + 1 < icon.size(); i += 2 + static_cast<std::size_t>(icon[i] * icon[i + 1])) {
    has32 = has32 || (icon[i] == 32 && icon[i + 1] == 32);
  }
  EXPECT_TRUE(has32) << "no 32x32 icon on the window";

  // Named after the program file, with no title of its own.
  const std::string windowClass = session.x().stringProperty(window, "WM_CLASS");
  EXPECT_NE(windowClass.find("deskdig"), std::string::npos) << windowClass;
}

TEST(E2EWindow, ManagedItsFrameSitsAt88By39WithMinimizeAndCloseButNoMaximizeOrResize) {
  GameSession session(true);
  ASSERT_TRUE(session.waitForWindow());

  // _NET_FRAME_EXTENTS: left, right, top, bottom.
  std::vector<long> frame;
  ASSERT_TRUE(WaitFor(3s, [&] {
    frame = session.x().longProperty(session.window(), "_NET_FRAME_EXTENTS");
    return frame.size() == 4;
  }));
  ASSERT_TRUE(WaitFor(3s, [&] {
    const Box inside = session.x().geometry(session.window());
    return inside.x - frame[0] == 88 && inside.y - frame[2] == 39;
  })) << "the frame's corner is not at (88, 39)";

  std::vector<std::string> actions;
  ASSERT_TRUE(WaitFor(3s, [&] {
    actions = session.x().atomListProperty(session.window(), "_NET_WM_ALLOWED_ACTIONS");
    return !actions.empty();
  }));
  EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_CLOSE"));
  EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MINIMIZE"));
  EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
  EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
  EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_RESIZE"));
}

TEST(E2EWindow, MinimizedTheGameKeepsPlaying) {
  GameSession session(true);
  ASSERT_TRUE(session.waitForWindow());
  // Minimized at once, while the figure is still falling.
  XIconifyWindow(session.x().display(), session.window(), DefaultScreen(session.x().display()));
  XSync(session.x().display(), False);
  // The window manager carries it out on its own time: seconds on a busy machine.
  ASSERT_TRUE(WaitFor(10s, [&] { return !session.x().viewable(session.window()); }));
  EXPECT_EQ(session.waitForStandingFigure(), (Point{kStartColumn, kRestRow}));
}

}  // namespace
}  // namespace deskdig::testing
