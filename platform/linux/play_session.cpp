#include "platform/linux/play_session.h"

#include <memory>
#include <utility>

#include "game/app/program.h"
#include "platform/common/runtime_directory.h"
#include "platform/qt/error_report.h"
#include "platform/qt/signal_close.h"
#include "port/scaled_screen.h"

namespace deskdig {

int PlayOn(const ScreenDriver& driver, const ScreenRequest& request, std::optional<int> scale,
           const char* programPath) {
  OpenedScreen screen = driver.open(request);
  // For Qt, which starts below (for the error box too); made only now, as a
  // Wayland back end would look for the compositor's socket in it.
  const PrivateRuntimeDirectory runtime;
  if (!screen.backend) {
    qt::ReportErrorBeforeStart(programPath, screen.failure, screen.boxCanShowFailure);
    return 1;
  }
  // At scale 1 the back end is used as it is, so that today's game is exactly
  // what it was.
  const int blocks = scale.value_or(screen.desktopScale);
  if (blocks > 1) screen.backend = std::make_unique<ScaledScreen>(std::move(screen.backend), blocks);
  InstallScreenBackend(screen.backend.get());
  int status = 0;
  {
    qt::QtShell shell(programPath, std::move(screen.services));
    status = RunProgram(shell);
  }
  InstallScreenBackend(nullptr);
  screen.backend.reset();
  return qt::ExitStatusAfterSignals(status);
}

}  // namespace deskdig
