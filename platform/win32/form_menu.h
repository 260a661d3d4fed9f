// The form's main menu as a Win32 menu bar, with an accelerator table made of
// the items' shortcuts. Beyond the form, the bar ends with an inert,
// right-justified item that shows the status line, which today's caption
// buttons leave no room for in the title bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/form_binding.h"
#include "forms/forms.h"
#include "platform/win32/win32_api.h"

namespace deskdig::win32 {

class FormMenu {
 public:
  // The top-level items of a main menu, in order; none gives no bar.
  explicit FormMenu(const std::vector<TMenuItem*>& topLevel);
  ~FormMenu();
  FormMenu(const FormMenu&) = delete;
  FormMenu& operator=(const FormMenu&) = delete;

  // The bar to hand to the window, which then owns and destroys it; nullptr
  // when the menu has no items.
  HMENU Bar() const { return bar_; }
  HACCEL Accelerators() const { return accelerators_; }
  // The item a WM_COMMAND names, or nullptr.
  TMenuItem* ItemFor(WORD commandId) const;
  // From now on a caption change shows on the window's menu bar at once, and
  // `changed` runs after it (the window may need to grow).
  void FollowCaptions(HWND window, FormWindowBinding& binding, std::function<void()> changed);
  // Shows `text` in the status item at the bar's right end.
  void ShowStatus(HWND window, const std::string& text);
  // The width of the status item as the bar lays it out now, in pixels; 0 when
  // there is no bar.
  int StatusWidth(HWND window) const;
  // The width the bar needs on one row, with `statusWidth` for its status item.
  int NeededWidth(HWND window, int statusWidth) const;

 private:
  struct Entry {
    TMenuItem* item;
    HMENU parent;
    UINT position;
  };
  void AddItems(HMENU parent, const std::vector<TMenuItem*>& items, std::vector<ACCEL>& shortcuts);

  HMENU bar_ = nullptr;
  UINT statusPosition_ = 0;  // the status item's place on the bar
  HACCEL accelerators_ = nullptr;
  std::vector<Entry> entries_;  // entries_[i] has command id kFirstCommand + i
};

}  // namespace deskdig::win32
