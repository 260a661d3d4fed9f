#include "game/app/main_form.h"

#include "game/app/game_start.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent*) {
  BuildFromResource();
  StartGame(*this);
}

// The form as its resource defines it: a tiny fixed window, three hidden image
// controls, the frame timer and the menu.
void TForm1::BuildFromResource() {
  Left = 88;
  Top = 39;
  ClientWidth = 128;
  ClientHeight = 3;
  BorderStyle = TFormBorderStyle::bsSingle;
  BorderIcons = biSystemMenu | biMinimize;

  Image1 = Own<TImage>(105, 41);
  Image2 = Own<TImage>(105, 105);
  Image3 = Own<TImage>(8, 8);

  Timer1 = Own<TTimer>();
  Timer1->Interval = 32;
  Timer1->OnTimer = [this](TObject* sender) {
    quietTicks_.BeforeTick();
    Timer1Timer(sender);
    quietTicks_.AfterTick();
  };
  // Beyond the original form: a shell may sleep through the ticks that change
  // nothing (game/play/quiet_ticks.h).
  Timer1->QuietTicksAhead = [this] { return quietTicks_.Ahead(); };
  Timer1->OnSkip = [](int ticks) { QuietTicks::Skip(ticks); };

  MainMenu1 = Own<TMainMenu>();
  File1 = Own<TMenuItem>("File");
  reset1 = Own<TMenuItem>("reset", VK_F1);
  sucide1 = Own<TMenuItem>("suicide", VK_F5);
  N1 = Own<TMenuItem>("-");
  quitESC1 = Own<TMenuItem>("quit  ESC");
  N11 = Own<TMenuItem>("1");
  reset1->OnClick = [this](TObject* sender) { reset1Click(sender); };
  sucide1->OnClick = [this](TObject* sender) { sucide1Click(sender); };
  for (TMenuItem* item : {reset1, sucide1, N1, quitESC1}) File1->Add(item);
  MainMenu1->Items = {File1, N11};
  Menu = MainMenu1;

  OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

void TForm1::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_ESCAPE) Close();
}

void TForm1::FormClose(TObject*, TCloseAction&) { SetWindowState(TWindowState::wsMaximized); }
