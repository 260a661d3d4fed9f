/*
 * Tells a failed start twice: on the standard error when the process has one, and in an error box
 * titled with the program file's base name.
 */
#include "platform/win32/start_error.h"

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_text.h"

namespace deskdig::win32 {

std::wstring ProgramTitle() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  // With no separator, npos + 1 wraps to 0 and keeps the whole name; a missing dot likewise keeps
  // everything on the next line.
  name = name.substr(name.find_last_of(L"\\/") + 1);
  return name.substr(0, name.find_last_of(L'.'));
}

void ReportStartError(const std::string& line) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error != nullptr && error != INVALID_HANDLE_VALUE) {
    const std::string text = "deskdig: " + line + "\n";
    DWORD written = 0;
    WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
  MessageBoxW(nullptr, Widen(line).c_str(), ProgramTitle().c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace deskdig::win32
