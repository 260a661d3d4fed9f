// The scale the game plays at: the desktop's factor made whole, or a number the
// player gave, refused in one line when it is not one the game can play at.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/common/scale_choice.h"

namespace deskdig {
namespace {

TEST(WholeScale, RoundsTheDesktopsFactorHalvesUpWithinTheRange) {
  const struct {
    double factor;
    int scale;
  } cases[] = {
      {1.0, 1}, {1.25, 1}, {1.49, 1}, {1.5, 2},  {1.75, 2},  {2.0, 2},  {2.5, 3},
      {0.5, 1}, {0.25, 1}, {0.0, 1},  {-2.0, 1}, {100.0, 8}, {std::numeric_limits<double>::quiet_NaN(), 1},
      {std::numeric_limits<double>::infinity(), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeScale(c.factor), c.scale) << c.factor;
}

TEST(ParseScale, TakesWholeNumbersFromOneToTheLargest) {
  std::string why;
  EXPECT_EQ(ParseScale("1", "--scale", why), 1);
  EXPECT_EQ(ParseScale("2", "--scale", why), 2);
  EXPECT_EQ(ParseScale("08", "--scale", why), 8);
  EXPECT_TRUE(why.empty()) << why;
}

TEST(ParseScale, RefusesEverythingElseInOneLineNamingItsSource) {
  const char* refused[] = {"0", "9", "99", "x", "", "2.0", "-1", "+2", " 2", "2 ", "99999999999999999999"};
  for (const char* text : refused) {
    std::string why;
    EXPECT_FALSE(ParseScale(text, "DESKDIG_SCALE", why)) << text;
    EXPECT_EQ(why, std::string("DESKDIG_SCALE is '") + text + "'; it must be a whole number from 1 to 8") << text;
  }
}

TEST(ParseScale, ShowsOutsideTextEscaped) {
  std::string why;
  EXPECT_FALSE(ParseScale("\x1b[2J", "--scale", why));
  EXPECT_EQ(why, "--scale is '\\x1b[2J'; it must be a whole number from 1 to 8");
}

}  // namespace
}  // namespace deskdig
