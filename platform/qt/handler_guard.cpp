#include "platform/qt/handler_guard.h"

#include <exception>
#include <string>

#include "platform/qt/error_report.h"

namespace deskdig::qt {
namespace {

void Guarded(const std::function<void()>& body) noexcept {
  try {
    body();
  } catch (const std::exception& error) {
    ReportError(error.what());
  } catch (...) {
    ReportError("An unknown error occurred.");
  }
}

}  // namespace

void HandlerGuard::Run(const std::function<void()>& handler) noexcept {
  Guarded(handler);
  // Whatever the handler managed to draw before it failed goes out too.
  if (after_) Guarded(after_);
}

}  // namespace deskdig::qt
