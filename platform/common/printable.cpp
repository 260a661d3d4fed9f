#include "platform/common/printable.h"

#include <cstdint>

namespace deskdig {
namespace {

// The bytes of one valid UTF-8 character starting at `text[at]`, or 0 when the
// byte there starts none (RFC 3629: no overlong forms, no surrogates, nothing
// past U+10FFFF).
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the second byte's range
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

bool IsControl(std::string_view character) {
  const auto first = static_cast<std::uint8_t>(character[0]);
  if (character.size() == 1) return first < 0x20 || first == 0x7F;
  // U+0080..U+009F: C2 80..C2 9F.
  return character.size() == 2 && first == 0xC2 && static_cast<std::uint8_t>(character[1]) <= 0x9F;
}

// Calls `put(bytes, size)` with each piece of the shown text in turn, a whole
// character or a whole escape, until it returns false.
template <typename Put>
void ForEachPiece(std::string_view text, LineBreaks breaks, Put put) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    const std::string_view character = text.substr(at, length == 0 ? 1 : length);
    at += character.size();
    if (length != 0 && !IsControl(character)) {
      if (!put(character.data(), character.size())) return;
    } else if (breaks == LineBreaks::AsSpaces && (character == "\n" || character == "\r")) {
      if (!put(" ", 1)) return;
    } else {
      char escaped[8];  // at most two bytes: a C1 control
      std::size_t size = 0;
      for (const char c : character) {
        const auto byte = static_cast<std::uint8_t>(c);
        escaped[size++] = '\\';
        escaped[size++] = 'x';
        escaped[size++] = kHex[byte >> 4];
        escaped[size++] = kHex[byte & 0xF];
      }
      if (!put(escaped, size)) return;
    }
  }
}

}  // namespace

std::string Printable(std::string_view text, LineBreaks breaks) {
  std::string shown;
  shown.reserve(text.size());
  ForEachPiece(text, breaks, [&](const char* bytes, std::size_t size) {
    shown.append(bytes, size);
    return true;
  });
  return shown;
}

std::size_t PrintableInto(std::string_view text, char* out, std::size_t room, LineBreaks breaks) noexcept {
  std::size_t written = 0;
  ForEachPiece(text, breaks, [&](const char* bytes, std::size_t size) {
    if (room - written < size) return false;
    for (std::size_t i = 0; i < size; ++i) out[written++] = bytes[i];
    return true;
  });
  return written;
}

}  // namespace deskdig
