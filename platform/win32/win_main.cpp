// deskdig's entry on Windows: the command line (the scale the game plays at, or
// --version), the Win32 window shell, then the program's run
// (game/app/program.h). The screen is the system's own, seen through the scale
// (port/scaled_gdi.h).
#include <cstdlib>
#include <string_view>
#include <vector>

#include "game/app/program.h"
#include "platform/win32/dpi.h"
#include "platform/win32/scale_setting.h"
#include "platform/win32/start_error.h"
#include "platform/win32/version_answer.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_shell.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  deskdig::win32::DeclareDpiAwareness();
  // The C library's split of the command line, quotes as Windows has them.
  std::vector<std::string_view> arguments;
  for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
  const deskdig::win32::ScaleSetting setting =
      deskdig::win32::ChooseScale(arguments, std::getenv("DESKDIG_SCALE"), deskdig::win32::PrimaryMonitorDpi);
  if (!setting.why.empty()) {
    deskdig::win32::ReportStartError(setting.why);
    return setting.exitStatus;
  }
  if (setting.versionAsked) return deskdig::win32::AnswerVersion();
  deskdig::SetScreenScale(setting.scale);
  deskdig::win32::Win32Shell shell;
  return RunProgram(shell);
}
