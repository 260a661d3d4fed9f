// Ties a form to the window that shows it, for as long as this object lives: the
// form's caption, its window state and the captions of its menu items reach the
// window through the functions given, and nothing reaches the window once it has
// gone. Every window shell makes one with its window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"

class FormWindowBinding {
 public:
  using ShowText = std::function<void(const std::string&)>;

  FormWindowBinding(TForm& form, ShowText showCaption, std::function<void(TWindowState)> showState);
  ~FormWindowBinding();
  FormWindowBinding(const FormWindowBinding&) = delete;
  FormWindowBinding& operator=(const FormWindowBinding&) = delete;

  // From now on a new caption of `item` shows through `show`.
  void FollowItemCaption(TMenuItem& item, ShowText show);

 private:
  TForm& form_;
  std::vector<TMenuItem*> items_;
};
