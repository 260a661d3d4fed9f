// Runs one event handler (a tick, a menu command, a key) so that nothing it
// throws crosses Qt's event loop: the error is reported and the loop goes on.
// After every handler the screen's drawing is sent.
#pragma once

#include <functional>

namespace deskdig::qt {

class HandlerGuard {
 public:
  explicit HandlerGuard(std::function<void()> afterEachHandler) : after_(std::move(afterEachHandler)) {}

  void Run(const std::function<void()>& handler) noexcept;

 private:
  std::function<void()> after_;
};

}  // namespace deskdig::qt
