/*
 * Writes the version line to the standard output and, when there is none or it takes less than the
 * whole line, shows it in an information box instead; the status is 0 either way.
 */
#include "platform/win32/version_answer.h"

#include <string>

#include "deskdig_version.h"
#include "platform/win32/start_error.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_text.h"

namespace deskdig::win32 {
namespace {

bool WriteToStandardOutput(const std::string& text) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // A short write counts as a failure, so a partly written line is shown in the box as well.
  return WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
         written == text.size();
}

}  // namespace

int AnswerVersion() {
  const std::string line = "deskdig " DESKDIG_VERSION;
  if (!WriteToStandardOutput(line + "\n")) {
    MessageBoxW(nullptr, Widen(line).c_str(), ProgramTitle().c_str(), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
  }
  return 0;
}

}  // namespace deskdig::win32
