// The player's stick figure: its two frames, pixel for pixel, and how a glyph is
// painted over whatever the screen shows.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "headless_game.h"
#include "game/play/player_glyph.h"

namespace deskdig::testing {
namespace {

constexpr int kSide = 24;

// A screen where every pixel differs from its neighbours and none is white, so any
// stray or missing pixel shows.
void PaintBusyDesktop(HeadlessGame& g) {
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) g.paint(x, y, 1, 1, static_cast<Pixel>(0x00400000 | ((y + 1) << 8) | (x + 1)));
  }
}

const BYTE* Frame(int frame) { return &playerGlyphs[frame * kGlyphBytes]; }

// What a glyph of arbitrary bytes should paint: each non-zero cell a 2x2 white square.
void StampCells(Picture& picture, int x, int y, const std::array<BYTE, kGlyphBytes>& glyph) {
  for (int cell = 0; cell < kGlyphBytes; ++cell) {
    if (glyph[cell] == 0) continue;
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < 2; ++dx) {
        const int px = x + 2 * (cell % 3) + dx, py = y + 2 * (cell / 3) + dy;
        if (px >= 0 && py >= 0 && px < kSide && py < kSide) picture[py * kSide + px] = kWhite;
      }
    }
  }
}

TEST(PlayerGlyph, EachFramePaintsExactlyItsPicture) {
  struct Case {
    int frame, x, y;
  };
  for (Case c : {Case{0, 4, 6}, Case{1, 4, 6}, Case{0, 9, 3}, Case{1, 11, 7}}) {
    HeadlessGame g(kSide, kSide);
    PaintBusyDesktop(g);
    g.start();
    Picture expected = g.screen().pixels();
    StampFigure(expected, kSide, c.x, c.y, kFigureFrames[c.frame]);
    DrawGlyph(c.x, c.y, Frame(c.frame));
    EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kSide))
        << "frame " << c.frame << " at " << c.x << "," << c.y;
  }
}

TEST(PlayerGlyph, FramesDifferOnlyInTheLegRowsAndOverlayToBothLegs) {
  const int x = 8, y = 5;
  Picture drawn[2];
  for (int frame : {0, 1}) {
    HeadlessGame g(kSide, kSide);
    PaintBusyDesktop(g);
    g.start();
    DrawGlyph(x, y, Frame(frame));
    drawn[frame] = g.screen().pixels();
  }
  int differing = 0;
  for (int py = 0; py < kSide; ++py) {
    for (int px = 0; px < kSide; ++px) {
      if (drawn[0][py * kSide + px] == drawn[1][py * kSide + px]) continue;
      ++differing;
      EXPECT_TRUE(py == y + 8 || py == y + 9) << "frames differ at " << px << "," << py;
    }
  }
  EXPECT_EQ(differing, 8) << "one leg cell of each frame, 2x2 pixels, on each side";

  // With no restore in between, the second frame adds its leg to the first.
  HeadlessGame g(kSide, kSide);
  PaintBusyDesktop(g);
  g.start();
  Picture expected = g.screen().pixels();
  StampFigure(expected, kSide, x, y, kFigureFrames[0]);
  StampFigure(expected, kSide, x, y, kFigureFrames[1]);
  DrawGlyph(x, y, Frame(0));
  DrawGlyph(x, y, Frame(1));
  EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kSide));
  for (int px = x; px < x + 6; ++px) EXPECT_EQ(g.screen().at(px, y + 8), kWhite) << "both legs at column " << px;
}

TEST(PlayerGlyph, DrawingTwiceIsDrawingOnce) {
  for (int frame : {0, 1}) {
    HeadlessGame g(kSide, kSide);
    PaintBusyDesktop(g);
    g.start();
    DrawGlyph(7, 7, Frame(frame));
    const Picture once = g.screen().pixels();
    DrawGlyph(7, 7, Frame(frame));
    EXPECT_TRUE(SamePicture(g.screen().pixels(), once, kSide)) << "frame " << frame;
  }
}

TEST(PlayerGlyph, PaintsOnlyWhatFallsOnTheScreen) {
  struct Case {
    int x, y;
  };
  // Off each edge by a cell, by half a cell, by all but one column or row, and
  // wholly; then two corners at once.
  const Case cases[] = {
      {-2, 6},  {-3, 6},  {-5, 6},  {-6, 6},  {-40, 6},            // left
      {20, 6},  {21, 6},  {23, 6},  {24, 6},  {400, 6},            // right
      {9, -2},  {9, -3},  {9, -11}, {9, -12}, {9, -4000},          // top
      {9, 14},  {9, 15},  {9, 23},  {9, 24},  {9, 1000},           // bottom
      {-3, -5}, {21, 19}, {-1, 17}, {19, -7},                      // corners
  };
  for (int frame : {0, 1}) {
    for (Case c : cases) {
      HeadlessGame g(kSide, kSide);
      PaintBusyDesktop(g);
      g.start();
      Picture expected = g.screen().pixels();
      StampFigure(expected, kSide, c.x, c.y, kFigureFrames[frame]);
      DrawGlyph(c.x, c.y, Frame(frame));
      EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kSide))
          << "frame " << frame << " at " << c.x << "," << c.y;
    }
  }
}

TEST(PlayerGlyph, ZeroCellsPaintNothingAndAnyOtherBytePaints) {
  std::array<BYTE, kGlyphBytes> counting{};  // 0, 1, 2, ... 17: all but the first cell
  for (int i = 0; i < kGlyphBytes; ++i) counting[i] = static_cast<BYTE>(i);
  const std::array<std::array<BYTE, kGlyphBytes>, 4> glyphs{{
      {},  // all zero
      counting,
      {0x80, 0, 0, 0, 0xFF, 0, 0, 0, 0x02, 0, 0, 0, 0x7F, 0, 0, 0, 0x40, 0},
      {0, 0, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0x03},
  }};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    for (auto [x, y] : {std::pair{5, 4}, std::pair{-1, 15}}) {
      HeadlessGame g(kSide, kSide);
      PaintBusyDesktop(g);
      g.start();
      Picture expected = g.screen().pixels();
      StampCells(expected, x, y, glyphs[i]);
      DrawGlyph(x, y, glyphs[i].data());
      EXPECT_TRUE(SamePicture(g.screen().pixels(), expected, kSide)) << "glyph " << i << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace deskdig::testing
