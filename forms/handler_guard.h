// Runs one event handler (a tick, a menu command, a key, a close) so that
// nothing it throws crosses the shell's event loop: the error is shown and the
// loop goes on. After every handler, failed or not, `afterEachHandler` runs:
// the screen back end's flush, so what the handler drew goes out. A shell that
// sleeps through quiet ticks wakes first (`beforeEachHandler`), so that the
// ticks it slept through are counted before the handler changes anything.
#pragma once

#include <exception>
#include <functional>

class HandlerGuard {
 public:
  HandlerGuard(std::function<void(const std::exception&)> showError, std::function<void()> afterEachHandler,
               std::function<void()> beforeEachHandler = {})
      : showError_(std::move(showError)), after_(std::move(afterEachHandler)), before_(std::move(beforeEachHandler)) {}

  void Run(const std::function<void()>& handler) noexcept;

 private:
  void Guarded(const std::function<void()>& body) noexcept;

  std::function<void(const std::exception&)> showError_;
  std::function<void()> after_;
  std::function<void()> before_;
};
