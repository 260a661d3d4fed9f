/*
 * Decides whether a screen read matches a scene: the launch picture with its figures drawn in
 * either walking frame, its holes dug and its ignored boxes skipped. Compare collects each
 * mismatching pixel into Differences. Shows tries every assignment of frames to figures and passes
 * once the only mismatches are white ones fitting one goal-sized box, since the goal is not part
 * of the scene. InHoleShowing also serves ShowsOnlyTheHole, the check on the screen once the game
 * has ended.
 */
#include "scene.h"

#include <algorithm>
#include <climits>

#include "desktop.h"

namespace deskdig::testing {
namespace {

// The goal is taken to fit a 12x12 box, so white mismatches spanning at most 12 columns and 12
// rows pass as the goal.
constexpr int kGoalSide = 12;

bool FigureWhite(int frame, int dx, int dy) { return kFigureFrames[frame][dy][dx] == '#'; }

struct Differences {
  int count = 0;
  int nonWhite = 0;
  Box bounds{INT_MAX, INT_MAX, 0, 0};
  int right = INT_MIN, bottom = INT_MIN;
  Point first{-1, -1};
  Pixel seen = 0;
  void add(int x, int y, Pixel pixel) {
    // The first mismatch is kept for the report until a non-white one comes; each non-white one
    // then replaces it, so the report points at the last pixel that cannot be the goal.
    if (count++ == 0) {
      first = {x, y};
      seen = pixel;
    }
    if (pixel != kWhite) {
      ++nonWhite;
      first = {x, y};
      seen = pixel;
    }
    bounds.x = std::min(bounds.x, x);
    bounds.y = std::min(bounds.y, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  // Nothing but a goal: white, all of it inside one goal-sized box.
  bool onlyAGoal() const {
    // The spans are tested as right minus left below 12: whites at columns 100 to 111 pass, 100 to
    // 112 fail.
    return count == 0 || (nonWhite == 0 && right - bounds.x < kGoalSide && bottom - bounds.y < kGoalSide);
  }
};

// The differences of `screen` from the scene with each figure in the frame
// `frames` gives it (bit i for figure i).
Differences Compare(const Picture& screen, const Scene& scene, unsigned frames) {
  Differences differences;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const Pixel pixel = screen[static_cast<std::size_t>(y) * kScreenWidth + x];
      if (std::any_of(scene.ignored.begin(), scene.ignored.end(), [&](const Box& b) { return b.contains(x, y); })) {
        continue;
      }
      bool decided = false, right = false;
      // Later figures are drawn over earlier ones.
      for (std::size_t i = scene.figures.size(); i-- > 0 && !decided;) {
        const Point& at = scene.figures[i];
        const int dx = x - at.x, dy = y - at.y;
        if (dx < 0 || dy < 0 || dx >= kFigureWidth || dy >= kFigureHeight) continue;
        // Bit i of frames picks frame 0 or 1 for figure i.
        if (FigureWhite(static_cast<int>((frames >> i) & 1u), dx, dy)) {
          decided = true;
          right = pixel == kWhite;
        }
      }
      for (std::size_t i = 0; i < scene.holes.size() && !decided; ++i) {
        bool inside = false;
        const bool shows = InHoleShowing(scene.holes[i], x, y, pixel, inside);
        if (inside) {
          decided = true;
          right = shows;
        }
      }
      if (!decided) right = pixel == LaunchPixel(x, y);
      if (!right) differences.add(x, y, pixel);
    }
  }
  return differences;
}

}  // namespace

bool InHoleShowing(int holeX, int x, int y, Pixel pixel, bool& inside) {
  const int dx = x - holeX, dy = y - kFloorTop;
  // A hole is the 8x8 square right of holeX and down from the floor's top; sky shows in it, and
  // its four corners may still show ground.
  inside = dx >= 0 && dx < 8 && dy >= 0 && dy < 8;
  if (!inside) return false;
  const bool corner = (dx == 0 || dx == 7) && (dy == 0 || dy == 7);
  return pixel == kSky || (corner && pixel == kGround);
}

bool ShowsOnlyTheHole(const Picture& screen, int holeX) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const Pixel pixel = screen[static_cast<std::size_t>(y) * kScreenWidth + x];
      bool inHole = false;
      const bool holeShows = InHoleShowing(holeX, x, y, pixel, inHole);
      if (pixel != LaunchPixel(x, y) && !(inHole && holeShows)) return false;
    }
  }
  return true;
}

::testing::AssertionResult Shows(const Picture& screen, const Scene& scene) {
  // Checked first, since Compare indexes the vector by kScreenWidth without bounds checks.
  if (screen.size() != static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
    return ::testing::AssertionFailure() << "the screen read is not " << kScreenWidth << "x" << kScreenHeight;
  }
  Differences best;
  // INT_MAX, so the first attempt that fails always becomes the best.
  best.count = INT_MAX;
  // Two figures give four frame combinations to try.
  const unsigned combinations = 1u << scene.figures.size();
  for (unsigned frames = 0; frames < combinations; ++frames) {
    const Differences differences = Compare(screen, scene, frames);
    if (differences.onlyAGoal()) return ::testing::AssertionSuccess();
    if (differences.count < best.count) best = differences;
  }
  return ::testing::AssertionFailure() << best.count << " pixels differ (" << best.nonWhite
                                       << " of them not the goal's white), spread over (" << best.bounds.x << ", "
                                       << best.bounds.y << ")-(" << best.right << ", " << best.bottom
                                       << "); at (" << best.first.x << ", " << best.first.y << ") "
                                       << HexColour(best.seen) << " where the launch picture has "
                                       << HexColour(LaunchPixel(best.first.x, best.first.y));
}

}  // namespace deskdig::testing
