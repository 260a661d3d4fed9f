// Small stand-ins for the window classes the game is written against: the form
// with its caption, menu items, the frame timer and the hidden image controls that
// hold off-screen bitmaps. They keep only what the game relies on. The window
// shell of each platform shows them in a real window (forms/window_shell.h,
// forms/form_binding.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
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
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// The modifier keys held with a key press; the game never looks at them.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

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

// Armed when it is made, with the form: its first tick is due one interval
// later, whenever the window shell's loop gets to run it.
class TTimer : public TComponent {
 public:
  unsigned Interval = 1000;
  bool Enabled = true;
  TNotifyEvent OnTimer;
  const std::chrono::steady_clock::time_point ArmedAt = std::chrono::steady_clock::now();

  // Beyond the original timer, for a shell that lets the program sleep while
  // nothing changes (forms/tick_sleep.h). Asked after each tick: how many of the
  // ticks after it are sure to change nothing but what OnSkip advances (0: the
  // next one may change something). A shell that sleeps through ticks hands
  // their number to OnSkip before anything else runs. Left empty, every tick runs.
  std::function<int()> QuietTicksAhead;
  std::function<void(int)> OnSkip;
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
  // Whether the canvas, and with it the bitmap, has been made (at the first use).
  bool HasCanvas() const { return canvas_ != nullptr; }

  int Width;
  int Height;

 private:
  std::unique_ptr<TCanvas> canvas_;
};

enum class TFormBorderStyle { bsSizeable, bsSingle };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public TComponent {
 public:
  virtual ~TForm() = default;

  // Runs OnClose with the action caHide; unless OnClose made it caNone, the
  // close goes on: for the main form, the application ends (closeAccepted).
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

  // The components the form owns, in the order they were made.
  std::vector<TComponent*> Components() const;
  // Its timers among them, which the window shell drives.
  std::vector<TTimer*> Timers() const;

  // Set by the application object for its main form: a close that went on.
  std::function<void()> closeAccepted;
  // Set by the window that shows the form (FormWindowBinding); empty headless.
  std::function<void(TWindowState)> windowStateChanged;

 protected:
  // Makes a component that the form owns and frees with itself.
  template <typename T, typename... Args>
  T* Own(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
  }

 private:
  TWindowState windowState_ = TWindowState::wsNormal;
  std::vector<std::unique_ptr<TComponent>> components_;
};
