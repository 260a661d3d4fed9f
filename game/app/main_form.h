// The main form: the game's one window, its hidden image controls, the menu and
// the frame timer. All game state lives in `game` (world/game_state.h).
#pragma once

#include "forms/forms.h"
#include "game/play/quiet_ticks.h"

class TForm1 : public TForm {
 public:
  // Builds the form from its resource, then starts the game.
  explicit TForm1(TComponent* Owner);

  // The components, in the order the form declares them.
  TTimer* Timer1;
  TImage* Image1;
  TImage* Image2;
  TMainMenu* MainMenu1;
  TMenuItem* File1;
  TMenuItem* reset1;
  TMenuItem* sucide1;
  TMenuItem* N1;
  TMenuItem* quitESC1;
  TMenuItem* N11;
  TImage* Image3;

  void Timer1Timer(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void reset1Click(TObject* Sender);
  void sucide1Click(TObject* Sender);

 private:
  void BuildFromResource();

  QuietTicks quietTicks_;
};

extern TForm1* Form1;
