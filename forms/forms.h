// Small stand-ins for the window classes the game is written against: the form
// with its caption, menu items, the frame timer and the hidden image controls that
// hold off-screen bitmaps. They keep only what the game relies on. The window
// shell of each platform connects them to a real window (see `FormHost`).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "port/winapi.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

class TComponent : public TObject {};

// The error type the shell shows in its message box.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  std::string Message() const { return what(); }
};

// A caption text that tells its window when it changes.
class TCaption {
 public:
  explicit TCaption(std::string text = {}) : text_(std::move(text)) {}
  TCaption& operator=(std::string text);
  operator const std::string&() const { return text_; }
  const std::string& str() const { return text_; }
  bool operator==(const std::string& other) const { return text_ == other; }

  std::function<void(const std::string&)> changed;  // set by the window shell

 private:
  std::string text_;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A virtual-key code with modifier bits; the game's shortcuts carry none.
using TShortCut = std::uint16_t;

class TMenuItem : public TComponent {
 public:
  TMenuItem(std::string caption, TShortCut shortCut = 0) : Caption(std::move(caption)), ShortCut(shortCut) {}
  void Add(TMenuItem* item) { Items.push_back(item); }
  bool IsLine() const { return Caption == std::string("-"); }
  void Click();

  TCaption Caption;
  TShortCut ShortCut;
  TNotifyEvent OnClick;
  std::vector<TMenuItem*> Items;  // sub-items, in order; owned by the form
};

class TMainMenu : public TComponent {
 public:
  std::vector<TMenuItem*> Items;  // top-level items, in order
};

class TTimer : public TComponent {
 public:
  unsigned Interval = 1000;
  bool Enabled = true;
  TNotifyEvent OnTimer;
};

// The bitmap behind an image control, with its device context.
class TCanvas {
 public:
  TCanvas(int width, int height);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  HDC Handle() const { return dc_; }
  COLORREF Pixels(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

// A hidden image control: its bitmap comes into being at the first use of the
// canvas, with the size the control has at that moment, white throughout.
class TImage : public TComponent {
 public:
  TImage(int width, int height) : Width(width), Height(height) {}
  TCanvas* Canvas();

  int Width;
  int Height;

 private:
  std::unique_ptr<TCanvas> canvas_;
};

enum class TFormBorderStyle { bsSizeable, bsSingle };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TShiftState = unsigned;  // modifier bits; the game never looks at them

class TForm : public TComponent {
 public:
  virtual ~TForm() = default;

  // Asks the window to close: the shell calls OnClose and ends the program.
  void Close();
  void SetWindowState(TWindowState state);
  TWindowState WindowState() const { return windowState_; }

  // Where and how big the window is, as its resource sets it.
  int Left = 0;
  int Top = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
  unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;

  TCaption Caption{"Form1"};
  TMainMenu* Menu = nullptr;
  std::function<void(TObject*, WORD&, TShiftState)> OnKeyDown;
  std::function<void(TObject*, TCloseAction&)> OnClose;

  // Set by the window shell; headless runs leave them empty.
  std::function<void()> closeRequested;
  std::function<void(TWindowState)> windowStateChanged;

 private:
  TWindowState windowState_ = TWindowState::wsNormal;
};
