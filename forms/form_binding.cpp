/*
 * Installs the window's callbacks on a form and on followed menu items, and empties every one of
 * them when this object is destroyed.
 */
#include "forms/form_binding.h"

#include <utility>

FormWindowBinding::FormWindowBinding(TForm& form, ShowText showCaption, std::function<void(TWindowState)> showState)
    : form_(form) {
  form.Caption.changed = std::move(showCaption);
  form.windowStateChanged = std::move(showState);
}

FormWindowBinding::~FormWindowBinding() {
  form_.Caption.changed = nullptr;
  form_.windowStateChanged = nullptr;
  for (TMenuItem* item : items_) item->Caption.changed = nullptr;
}

void FormWindowBinding::FollowItemCaption(TMenuItem& item, ShowText show) {
  item.Caption.changed = std::move(show);
  items_.push_back(&item);
}
