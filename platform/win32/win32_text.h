// The form's texts are UTF-8; the window and menu functions take UTF-16.
#pragma once

#include <string>

#include "platform/win32/win32_api.h"

namespace deskdig::win32 {

inline std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace deskdig::win32
