/*
 * Sets up a game on the whole screen and restarts lives. StartGame seeds rand, takes the screen's
 * device context and size, sizes the world snapshot and the debris sheet, captures the screen and
 * samples the open-space colour, then begins the first life. StartLife refills the hole brush,
 * clears debris, shows the status line, and puts the figure mid-screen at its entry row with a new
 * goal.
 */
#include "game/app/game_start.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "game/app/main_form.h"
#include "game/play/entry_row.h"
#include "game/play/goal.h"
#include "game/world/game_state.h"
#include "game/world/world_surfaces.h"

void StartGame(TForm1& form) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  game.screenDC = GetDC(nullptr);
  game.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  game.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The goal is placed by remainders modulo (side - 12): refuse a screen where
  // that would divide by zero or leave no room, before anything is drawn.
  if (game.screenWidth < kMinScreenSide || game.screenHeight < kMinScreenSide) {
    throw Exception("The screen is " + std::to_string(game.screenWidth) + "x" + std::to_string(game.screenHeight) +
                    " pixels; deskdig needs at least " + std::to_string(kMinScreenSide) + "x" +
                    std::to_string(kMinScreenSide) + ".");
  }
  form.Image1->Width = game.screenWidth;
  form.Image1->Height = game.screenHeight;
  // The debris sheet holds one 4x4 piece for each of the 64 slots side by side: 64 * 4 = 256
  // pixels wide.
  form.Image2->Width = 256;
  form.Image2->Height = 4;
  CaptureWorld(form);
  SampleBackground(form);
  game.score = 0;
  game.lives = kLivesPerGame;
  StartLife(form);
}

void StartLife(TForm1& form) {
  RefillHoleBrush(form);
  for (auto& life : game.debrisLife) life = 0;
  UpdateCaption(form);
  form.N11->Caption = "";
  game.jumpTicks = 0;
  game.playerX = game.screenWidth / 2;
  game.playerY = EntryRow(form, game.playerX);
  PlaceGoal();
}

void PlaceGoal() {
  // With a 1920-pixel width the left edge is 0..1907, so the whole 12-pixel square stays on
  // screen.
  game.goalX = std::rand() % (game.screenWidth - kGoalSide);
  game.goalY = std::rand() % (game.screenHeight - kGoalSide);
}

void EraseGoal(TForm1& form) { RestoreFromWorld(form, game.goalX, game.goalY, kGoalSide, kGoalSide); }

void UpdateCaption(TForm1& form) {
  form.Caption = "SC=" + std::to_string(game.score) + " R=" + std::to_string(game.lives);
}

void TForm1::reset1Click(TObject*) {
  EraseGoal(*this);
  game.score = 0;
  game.lives = kLivesPerGame;
  StartLife(*this);
}

void TForm1::sucide1Click(TObject*) {
  EraseGoal(*this);
  if (game.lives != 0) {
    game.lives = game.lives - 1;
    StartLife(*this);
  } else {
    // With no lives left, StartLife is not called, so the figure is not reset.
    N11->Caption = "ende";
  }
}
