// The form's main menu as a Win32 menu bar, with an accelerator table made of
// the items' shortcuts.
#pragma once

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
  // From now on a caption change shows on the window's menu bar at once.
  void FollowCaptions(HWND window, FormWindowBinding& binding);

 private:
  struct Entry {
    TMenuItem* item;
    HMENU parent;
    UINT position;
  };
  void AddItems(HMENU parent, const std::vector<TMenuItem*>& items, std::vector<ACCEL>& shortcuts);

  HMENU bar_ = nullptr;
  HACCEL accelerators_ = nullptr;
  std::vector<Entry> entries_;  // entries_[i] has command id kFirstCommand + i
};

}  // namespace deskdig::win32
