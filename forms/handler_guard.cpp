#include "forms/handler_guard.h"

#include "forms/forms.h"

void HandlerGuard::Run(const std::function<void()>& handler) noexcept {
  if (before_) Guarded(before_);
  Guarded(handler);
  if (after_) Guarded(after_);
}

void HandlerGuard::Guarded(const std::function<void()>& body) noexcept {
  try {
    try {
      body();
    } catch (const std::exception& error) {
      if (showError_) showError_(error);
    } catch (...) {
      if (showError_) showError_(Exception("An unknown error occurred."));
    }
  } catch (...) {
    // Showing the error failed too; the loop goes on all the same.
  }
}
